#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/LevelData.h"
#include "driving/GameControl.h"
#include "driving/StartAtTheWheel.h"
#include "gameplay/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

bool terrain(const std::string& mesh) {
    return mesh == "rock" || mesh == "cactus" || mesh == "sign" || mesh == "dune";
}

void collectShown(SceneObject& o, std::vector<SceneObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (const MeshRenderer* r = o.getComponent<MeshRenderer>();
        r && r->meshKind() == MeshKind::Named && r->enabled() && terrain(r->meshName()))
        out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i)
        collectShown(*o.child(i), out);
}

bool solid(const SceneObject& o) {
    for (const BoxCollider* box : o.getComponents<BoxCollider>())
        if (!box->isTrigger() && box->enabled()) return true;
    for (const MeshCollider* mesh : o.getComponents<MeshCollider>())
        if (!mesh->isTrigger() && mesh->enabled() && !mesh->indices().empty()) return true;
    return false;
}

// How high a dune stands at a world point, metres above the ground (0 off it): the upper half of
// the ellipsoid its mesh is cut from, its centre sunk 0.175 of its height.
float duneHeightAt(const SceneObject& dune, const Vector3& world) {
    const Vector3 half = dune.getComponent<MeshRenderer>()->size() * 0.5f;
    const Vector3 p = dune.transform().inverseTransformPoint(world);
    const float r2 = (p.x / half.x) * (p.x / half.x) + (p.z / half.z) * (p.z / half.z);
    if (r2 >= 1) return 0;
    return std::max(0.0f, -0.175f * half.y * 2 + half.y * std::sqrt(1 - r2));
}

struct TerrainProps : ::testing::Test, test::SceneFixture {};

}  // namespace

// On every level, each rock, cactus, sign and dune that shows (the level's own and the desert
// props of the scene) stops what meets it, and stands off the road.
TEST_F(TerrainProps, RocksCactiSignsAndDunesAreSolidAndStandOffTheRoad) {
    const auto& levels = test::shippedContent().levels;
    for (const LevelData& level : levels) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        loadGameplay(level.number, 0);
        std::vector<SceneObject*> shown;
        for (size_t i = 0; i < engine.activeScene().rootCount(); ++i)
            collectShown(engine.activeScene().root(i), shown);
        for (SceneObject* prop : shown) {
            const Vector3 at = prop->transform().position();
            const std::string what =
                prop->name() + " at (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")";
            EXPECT_TRUE(solid(*prop)) << what << " has no collider";
            const Vector3 size = prop->getComponent<MeshRenderer>()->size();
            // A dune's mound meets the ground a little inside its mesh's width.
            const float reach = std::max(size.x, size.z) * 0.5f * (prop->name() == "dune" ? 0.93f : 1.0f);
            EXPECT_GE(distanceToRoad(level.road, at), level.road.width * 0.5f + reach)
                << what << " is on the road";
        }
    }
}

// A bus driven straight at a dune rides up on it or is stopped by it; it never sinks into the sand.
TEST_F(TerrainProps, ABusDrivenAtADuneIsNotBuriedInIt) {
    engine.keepAlive(engine.createObject("StartAtTheWheel"));
    find("StartAtTheWheel")->addComponent<StartAtTheWheel>();
    GameManager& gm = loadGameplay(1, 0);
    advanceFrames(3);
    gm.ObjectiveOkBtnClick();
    ASSERT_TRUE(GameControl::instance);
    // Level 1's landmark dune, 30 m across, beside the start.
    SceneObject* dune = nullptr;
    std::vector<SceneObject*> shown;
    for (size_t i = 0; i < engine.activeScene().rootCount(); ++i)
        collectShown(engine.activeScene().root(i), shown);
    for (SceneObject* p : shown)
        if (p->name() == "dune" && glm::length(p->transform().position() - Vector3(45, 0, 22)) < 1) dune = p;
    ASSERT_TRUE(dune);
    SceneObject& bus = *gm.selectedVehicle;
    const Vector3 centre = dune->transform().position();
    // From open sand south of it, heading north at its middle.
    const Vector3 from = centre + Vector3(0, 0.4f, -32);
    bus.transform().setPositionAndRotation(from, Quat::euler(0, 0, 0));
    bus.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    advance(1);
    GameControl::instance->RaceButtonPressed();
    float deepest = 0, highest = 0;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        advanceFrames(1);
        const Transform& t = bus.transform();
        // Its middle and its front bumper, where a buried bus is deepest.
        for (const Vector3& p : {t.position(), t.transformPoint({0, 0, 6})}) {
            const float sand = duneHeightAt(*dune, p);
            deepest = std::max(deepest, sand - p.y);
            highest = std::max(highest, sand);
        }
    }
    EXPECT_GT(highest, 0.3f) << "the bus never reached the dune; it stands at ("
                             << bus.transform().position().x << ", " << bus.transform().position().z << ")";
    EXPECT_LT(deepest, 1.0f) << "the bus sank " << deepest << " m into the dune";
}
