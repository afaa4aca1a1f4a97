#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "content/GameContent.h"
#include "content/LevelLoader.h"
#include "content/SceneCatalog.h"
#include "gameplay/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "support/ShippedContent.h"

namespace br {
namespace {

std::size_t descendants(const SceneObject& object) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        count += 1 + descendants(*object.child(i));
    return count;
}

TEST(LevelCost, WhatALevelBuildsAlongItsRoadNeverExceedsWhatTheLoaderCounted) {
    // The budget is checked on the count, so the count must not fall short of what is built.
    ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    const GameContent& content = test::shippedContent();
    for (const LevelData& level : content.levels) {
        if (!level.scenery) continue;
        SCOPED_TRACE("level " + std::to_string(level.number));
        Log::setEcho(false);
        Engine engine;
        PlatformServices services(engine);
        registerScenes(engine, content);
        engine.settings().setInt(SavedKeys::kLevelNo, level.number);
        engine.loadScene("GamePlay");
        engine.frame(0.02);
        Log::setEcho(true);

        const SceneObject* surroundings = engine.find("Surroundings");
        ASSERT_NE(surroundings, nullptr);
        // Only the road and its scenery: the rows and the props, without the ground under them.
        LevelData alongTheRoad;
        alongTheRoad.road = level.road;
        alongTheRoad.scenery = level.scenery;
        const std::size_t built = descendants(*surroundings) - 1;
        EXPECT_GT(built, 0u);
        EXPECT_LE(built, levelCost(alongTheRoad).objects);
    }
}

}  // namespace
}  // namespace br
