/*
 * Points the settings file at a path that cannot be written, runs the engine until a save fails,
 * and checks what the player and the log see. The toast comes from a watcher attached to the
 * engine, so it is driven by frames and not by the call that sets a value. Removing the obstacle
 * then lets a later retry write the latest value.
 */
#include "gameplay/SaveFailureToast.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "gameplay/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "support/Advance.h"

namespace br {
namespace {

namespace fs = std::filesystem;

TEST(SaveFailureToast, AnUnwritableSaveTellsThePlayerOnceAndDoesNotFloodTheLog) {
    char pattern[] = "/tmp/busride-save-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    // A file where the data folder should be: nothing can be written there.
    std::ofstream(dir / "data") << "in the way";
    {
        LogCapture log;
        EngineConfig config;
        config.settingsFile = dir / "data" / "settings.txt";
        Engine engine(config);
        UiSystem ui(engine);
        SaveFailureToast::watch(engine);

        engine.settings().setInt(SavedKeys::kTotalCash, 300);
        engine.frame(test::kDisplayFrameStep);
        EXPECT_TRUE(ui.toast().visible());
        EXPECT_TRUE(ui.toast().text().starts_with("Progress could not be saved: ")) << ui.toast().text();
        EXPECT_GT(ui.toast().text().size(), SaveFailureToast::kPrefix.size()) << "the reason follows";

        // Hidden by hand so that a toast visible after the loop could only be a second showing.
        ui.toast().hide();
        for (int frame = 0; frame < 60 * 30; ++frame) {
            if (frame % 60 == 0) engine.settings().setInt(SavedKeys::kTotalCash, 300 + frame);
            engine.frame(test::kDisplayFrameStep);
        }
        EXPECT_FALSE(ui.toast().visible()) << "told once";
        EXPECT_EQ(log.count("SETTINGS: could not save"), 1);
        EXPECT_LE(engine.settings().failedSaves(), 7) << "retries back off";

        // The way clears: the progress held in memory reaches the disk.
        fs::remove(dir / "data");
        test::advance(engine, 60, test::kDisplayFrameStep);
        EXPECT_EQ(engine.settings().failedSaves(), 0);
        // A second store reads the file itself, so memory cannot answer. The loop's last change is
        // at frame 1740, giving 300 + 1740 = 2040.
        EXPECT_EQ(SettingsStore(config.settingsFile).getInt(SavedKeys::kTotalCash), 300 + 60 * 29);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace br
