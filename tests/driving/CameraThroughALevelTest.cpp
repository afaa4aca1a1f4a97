#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "autoplay/AutopilotSetup.h"
#include "content/SceneCatalog.h"
#include "autoplay/Autopilot.h"
#include "gameplay/SavedKeys.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneWalk.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

// The solid box a point lies in, or nullptr.
const BoxCollider* solidBoxAround(const Engine& engine, const Vector3& point) {
    for (const BoxCollider* box : activeComponents<BoxCollider>(engine)) {
        if (box->isTrigger()) continue;
        const Vector3 local = box->transform().inverseTransformPoint(point) - box->center();
        const Vector3 half = box->size() * 0.5f + Vector3(0.05f);
        if (std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z)
            return box;
    }
    return nullptr;
}

class CameraThroughALevel : public ::testing::TestWithParam<int> {};

}  // namespace

// The autopilot plays the level from the first step to the end (on foot to the bus, every stop and
// its door view, the bends; the truck's pen and drop-off): the on-foot, follow and truck cameras
// are never inside a building, a prop, a gate or their own vehicle, nor under the ground.
TEST_P(CameraThroughALevel, TheCameraNeverEndsInsideAnythingSolidOrUnderTheGround) {
    ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    const int level = GetParam();
    test::SceneFixture game(test::kDisplayFrameStep);
    game.settings().setInt(SavedKeys::kLevelNo, level);
    game.settings().setInt(SavedKeys::kSelectedBus, 0);
    game.engine.loadScene(SceneName::kGamePlay);
    // The scene is built at the end of this frame; its cameras take their places in the next.
    game.advanceFrames(1);
    Autopilot& pilot = AutopilotSetup::create(game.engine, test::shippedContent(), AutopilotGoal::Complete);
    int faults = 0;
    for (int frame = test::framesFor(1200, game.frameStep); frame > 0 && !pilot.finished(); --frame) {
        game.advanceFrames(1);
        const RenderSettings* view = RenderSettings::of(game.engine);
        const Camera* cam = view ? view->activeCamera() : nullptr;
        if (!cam) continue;
        const std::string& name = cam->object().name();
        if (name != "BusCamera" && name != "CharacterCamera" && name != "TruckCamera") continue;
        const Vector3 at = cam->transform().position();
        const BoxCollider* box = solidBoxAround(game.engine, at);
        if ((box || at.y < 0.2f) && ++faults <= 5)
            ADD_FAILURE() << name << " at (" << at.x << ", " << at.y << ", " << at.z << "), "
                          << game.engine.time().gameTime << " s in, is "
                          << (box ? "inside \"" + box->object().name() + "\""
                                  : std::string("under the ground"));
    }
    EXPECT_TRUE(pilot.result().levelCompleted) << pilot.result().reason;
    EXPECT_EQ(faults, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, CameraThroughALevel, ::testing::Range(1, 11),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });
