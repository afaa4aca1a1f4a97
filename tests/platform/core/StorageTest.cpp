#include "platform/core/Storage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "support/MemoryStorage.h"

namespace br {
namespace {

using test::MemoryStorage;

// The settings of a run live wherever the backend's storage keeps them: saved there, read back by
// the next run, a damaged one set aside there, and nothing on the machine's disk.
TEST(Storage, SettingsLiveInTheStorageTheEngineIsGiven) {
    const std::filesystem::path file = "/nowhere/busride/settings.txt";
    MemoryStorage storage;
    EngineConfig config;
    config.settingsFile = file;
    config.storage = &storage;
    {
        Engine engine(config);
        engine.settings().setInt("LevelNo", 4);
        EXPECT_TRUE(engine.settings().flush());
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(storage.files.contains(file.string()));
    {
        Engine engine(config);
        EXPECT_EQ(engine.settings().getInt("LevelNo", 0), 4);
    }

    storage.files[file.string()] = "not settings at all";
    {
        LogCapture log;
        Engine engine(config);
        EXPECT_EQ(engine.settings().getInt("LevelNo", 0), 0);
        EXPECT_TRUE(
            storage.files.contains(file.string() + std::string(SettingsStore::kSetAsideSuffix) + "1"));
        EXPECT_TRUE(log.contains(LogLevel::Warning, "is damaged"));
    }

    storage.failWrites = true;
    {
        LogCapture log;
        Engine engine(config);
        engine.settings().setInt("Cash", 100);
        EXPECT_FALSE(engine.settings().flush());
        EXPECT_TRUE(log.contains("the quota is used up"));
    }
}

}  // namespace
}  // namespace br
