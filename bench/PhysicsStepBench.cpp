// One physics step of a driving scene: a bus driving through 200 trigger volumes among 100
// dynamic crates on a flat road. Target: under 0.5 ms a step.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/BusBuilder.h"
#include "content/BusFleet.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleInput.h"

namespace {

using namespace br;

struct DrivingScene {
    Engine engine;
    PhysicsWorld world{engine};
    VehicleInput* input = nullptr;

    explicit DrivingScene(bool cratesMaySleep) {
        auto& ground = engine.createObject("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({4000, 1, 4000});

        auto& bus = engine.createObject("bus");
        bus.setTag("Player");
        bus.transform().setPosition({0, 0.4f, 0});
        auto& shell = bus.addComponent<BoxCollider>();
        shell.setSize({2.5f, 2.6f, 11.5f});
        shell.setCenter({0, 1.9f, 0});
        bus.addComponent<Rigidbody>();
        bus.addComponent<Vehicle>().setTuning(BusBuilder::tuningFor(BusTuning{}));
        input = &bus.addComponent<VehicleInput>();

        // Checkpoints, zones and weather volumes along and beside the road, every 10 m.
        for (int i = 0; i < 200; ++i) {
            auto& t = engine.createObject("trigger" + std::to_string(i));
            t.transform().setPosition({(i % 2 == 0) ? 0.0f : 12.0f, 1.5f, 20.0f + 10.0f * (i / 2)});
            auto& c = t.addComponent<BoxCollider>();
            c.setSize({8, 3, 3});
            c.setTrigger(true);
        }
        // Crates in rows beside the road.
        for (int i = 0; i < 100; ++i) {
            auto& crate = engine.createObject("crate" + std::to_string(i));
            crate.transform().setPosition(
                {-6.0f - 2.0f * (i % 5), 0.5f + 1.2f * (i % 2), 5.0f + 4.0f * (i / 5)});
            crate.addComponent<BoxCollider>();
            auto& rb = crate.addComponent<Rigidbody>();
            rb.setMass(20);
            rb.setSleepingAllowed(cratesMaySleep);
        }
        for (int i = 0; i < 100; ++i)
            engine.frame(0.02);
        input->forwardInput = 1;
        for (int i = 0; i < 250; ++i)
            engine.frame(0.02);  // at speed, among the triggers
    }
};

void runStep(benchmark::State& state, bool cratesMaySleep) {
    LogCapture quiet;
    auto scene = std::make_unique<DrivingScene>(cratesMaySleep);
    int steps = 0;
    for (auto _ : state) {
        scene->engine.frame(0.02);
        // The road is 1 km long: start again before the bus leaves it.
        if (++steps == 2000) {
            state.PauseTiming();
            scene = std::make_unique<DrivingScene>(cratesMaySleep);
            steps = 0;
            state.ResumeTiming();
        }
    }
}

void BM_PhysicsStepCratesAwake(benchmark::State& state) {
    runStep(state, false);
}
void BM_PhysicsStepCratesMaySleep(benchmark::State& state) {
    runStep(state, true);
}

}  // namespace

BENCHMARK(BM_PhysicsStepCratesAwake)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepCratesMaySleep)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
