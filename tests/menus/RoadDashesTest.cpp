#include <gtest/gtest.h>

#include <vector>

#include "menus/MenuWorld.h"
#include "menus/RoadDashes.h"

namespace br {
namespace {

using test::MenuWorld;

std::vector<float> dashXs(const SceneObject& dashes) {
    std::vector<float> xs;
    for (size_t i = 0; i < dashes.childCount(); ++i)
        xs.push_back(dashes.child(i)->transform().position().x);
    return xs;
}

// The splash's road runs left at its speed; a dash that leaves on the left comes back in at the
// far right, off screen, so the spacing never changes and nothing pops up in view.
TEST(RoadDashes, TheSplashRoadRunsLeftAndEachDashComesBackInAtTheFarEnd) {
    MenuWorld world;
    world.loadScene(SceneName::kStart);
    SceneObject* dashes = world.find("Dashes");
    ASSERT_NE(dashes, nullptr);
    RoadDashes& road = *dashes->getComponent<RoadDashes>();
    ASSERT_EQ(dashes->childCount(), 9u);
    const std::vector<float> before = dashXs(*dashes);
    const double seconds = 0.5;
    world.advance(seconds);
    const std::vector<float> after = dashXs(*dashes);
    const float moved = road.speed * static_cast<float>(seconds);
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        float expected = before[i] - moved;
        if (expected < road.from) expected += road.period;
        EXPECT_NEAR(after[i], expected, 0.5f);
        EXPECT_GE(after[i], road.from);
        EXPECT_LT(after[i], road.from + road.period);
    }
    // Both ends of the repeating road lie off the 1280-wide screen by more than half a dash.
    const float halfDash = dashes->child(0)->getComponent<UiElement>()->size().x / 2;
    EXPECT_LT(road.from + halfDash, 0.0f);
    EXPECT_GT(road.from + road.period - halfDash, 1280.0f);
}

}  // namespace
}  // namespace br
