/*
 * Supplies ready-made tunings for three vehicle sizes as plain values. Each preset starts from the
 * struct defaults, gets its wheels from a shared four-wheel layout helper, then overrides masses,
 * forces and limits. The values depend on each other: spring and damping rates are per kilogram,
 * while engine, brake and suspension forces are absolute newtons and have to be rescaled when the
 * mass changes.
 */
#include "platform/vehicle/VehicleTuning.h"

namespace br {

namespace {

// Four wheels: steering front axle at +z, driven rear axle at -z.
std::vector<WheelSpec> fourWheels(float halfTrack, float frontZ, float rearZ, float mountY, float radius,
                                  bool handbrakeAll) {
    // A steering wheel comes first because Vehicle::steerAngle() reports the first wheel. The
    // handbrake holds the rear pair in each layout; the flag adds the front pair.
    return {
        {{-halfTrack, mountY, frontZ}, radius, true, false, handbrakeAll},
        {{halfTrack, mountY, frontZ}, radius, true, false, handbrakeAll},
        {{-halfTrack, mountY, rearZ}, radius, false, true, true},
        {{halfTrack, mountY, rearZ}, radius, false, true, true},
    };
}

}  // namespace

VehicleTuning VehicleTuning::bus() {
    VehicleTuning t;
    t.mass = 10000;
    t.centerOfMass = {0, 0.6f, 0};
    // 5.8 m wheelbase, 2.1 m track, 0.5 m wheels.
    t.wheels = fourWheels(1.05f, 3.0f, -2.8f, 0.6f, 0.5f, true);
    t.suspensionRestLength = 0.35f;
    // Sag at rest is about 9.81 / (4 x 25) = 0.098 m, well inside the 0.35 m rest length.
    t.suspensionStiffness = 25;
    t.dampingCompression = 2.0f;
    t.dampingRelaxation = 3.0f;
    t.maxSuspensionTravelCm = 25;
    // Each wheel carries about 10000 x 9.81 / 4 = 24500 N at rest, so this leaves roughly six
    // times that for bumps and load shifts.
    t.maxSuspensionForce = 150000;
    t.frictionSlip = 0.9f;
    t.rollInfluence = 0.05f;
    t.maxEngineForce = 22000;
    t.maxBrakeForce = 90000;
    // The bus's brake button is the handbrake demand, so it brakes every wheel, hard.
    t.handbrakeForce = 90000;
    t.rollingResistance = 1500;
    t.maxSteerAngle = 35;
    // At top speed 35 x 0.35 leaves about 12 degrees of steering.
    t.highSpeedSteerFactor = 0.35f;
    t.steerSpeed = 90;
    t.topSpeedKmh = 75;
    t.reverseTopSpeedKmh = 18;
    return t;
}

VehicleTuning VehicleTuning::truck() {
    VehicleTuning t;
    t.mass = 7500;
    t.centerOfMass = {0, 0.6f, 0};
    // 4.6 m wheelbase, 2.0 m track, 0.5 m wheels.
    t.wheels = fourWheels(1.0f, 2.5f, -2.1f, 0.6f, 0.5f, false);
    t.suspensionRestLength = 0.35f;
    t.suspensionStiffness = 28;
    t.dampingCompression = 2.2f;
    t.dampingRelaxation = 3.2f;
    t.maxSuspensionTravelCm = 25;
    t.maxSuspensionForce = 120000;
    t.frictionSlip = 1.0f;
    t.rollInfluence = 0.08f;
    t.maxEngineForce = 20000;
    t.maxBrakeForce = 65000;
    t.handbrakeForce = 40000;
    t.rollingResistance = 1000;
    t.maxSteerAngle = 38;
    t.highSpeedSteerFactor = 0.4f;
    t.steerSpeed = 110;
    t.topSpeedKmh = 90;
    t.reverseTopSpeedKmh = 20;
    return t;
}

VehicleTuning VehicleTuning::car() {
    // Stiffness, damping, travel, grip, roll and steering values are not set below, so changing
    // those defaults in the struct also changes the car.
    VehicleTuning t;
    t.mass = 1300;
    t.centerOfMass = {0, 0.35f, 0};
    t.wheels = fourWheels(0.8f, 1.3f, -1.3f, 0.45f, 0.33f, false);
    t.suspensionRestLength = 0.25f;
    t.maxSuspensionForce = 30000;
    t.maxEngineForce = 5000;
    t.maxBrakeForce = 13000;
    t.handbrakeForce = 6000;
    t.rollingResistance = 200;
    t.topSpeedKmh = 140;
    return t;
}

}  // namespace br
