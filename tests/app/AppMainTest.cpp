#include "app/AppMain.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/FrontEnd.h"
#include "platform/core/DataDirLock.h"
#include "platform/core/Log.h"

namespace br {
namespace {

// The desktop's part played in a test: a display (a window whose run ends with `windowCode`) or
// none, and what the app asked of it.
struct FakeFrontEnd final : FrontEnd {
    std::optional<int> windowCode;
    int windowedRuns = 0;
    std::vector<std::string> messages;

    std::optional<int> runWindowed(GameRun&) override {
        ++windowedRuns;
        return windowCode;
    }
    void showMessage(const std::string& title, const std::string&) override { messages.push_back(title); }
};

struct DataFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("busride-appmain-" + std::to_string(::getpid()));
    DataFolder() { std::filesystem::remove_all(path); }
    ~DataFolder() { std::filesystem::remove_all(path); }
};

// Runs appMain on `args` (words split at spaces) with the data folder appended.
int runApp(const std::string& args, FrontEnd* frontEnd, const std::filesystem::path& dataDir) {
    std::vector<std::string> words{"busride"};
    std::istringstream in(args + " --data-dir " + dataDir.string());
    for (std::string word; in >> word;)
        words.push_back(word);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return appMain(static_cast<int>(words.size()), argv.data(), frontEnd);
}

enum class Shown { None, NoDisplay, Window };

TEST(AppMain, AWindowIsTheFrontEndsAndEveryOtherRunIsHeadlessWithTheReasonSaid) {
    constexpr const char* kNoDesktop = "the desktop is not in this build; running headless";
    constexpr const char* kNoDisplay = "no display; running headless";
    struct Case {
        const char* args;
        Shown frontEnd;
        int exitCode;
        int windowedRuns;
        const char* warning;  // nullptr: neither line
    };
    const Case cases[] = {
        // A build without the desktop (the WASI command) plays headless and says why.
        {"--frames 5", Shown::None, 0, 0, kNoDesktop},
        {"--headless --frames 5", Shown::None, 0, 0, nullptr},
        {"--frames 5 --screenshot shot.png", Shown::None, 2, 0, nullptr},
        // The desktop without a display falls back the same way, in its own words.
        {"--frames 5", Shown::NoDisplay, 0, 1, kNoDisplay},
        {"--frames 5 --screenshot shot.png", Shown::NoDisplay, 2, 1, nullptr},
        // A window's run is the run: its exit code is the app's, and nothing runs headless after it.
        {"--frames 5", Shown::Window, 7, 1, nullptr},
        {"--headless --frames 5", Shown::Window, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + ", front end " + std::to_string(static_cast<int>(c.frontEnd)));
        DataFolder data;
        FakeFrontEnd frontEnd;
        if (c.frontEnd == Shown::Window) frontEnd.windowCode = 7;
        LogCapture log;
        const int code = runApp(c.args, c.frontEnd == Shown::None ? nullptr : &frontEnd, data.path);
        EXPECT_EQ(code, c.exitCode);
        EXPECT_EQ(frontEnd.windowedRuns, c.windowedRuns);
        for (const char* line : {kNoDesktop, kNoDisplay})
            EXPECT_EQ(log.contains(LogLevel::Warning, line), c.warning == line) << line;
    }
}

TEST(AppMain, ASecondCopyIsToldInAMessageBoxOnlyWhenItAskedForAWindow) {
    DataFolder data;
    const DataDirLock first(data.path);
    ASSERT_TRUE(first.held()) << first.problem();
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless);
        FakeFrontEnd frontEnd;
        LogCapture quiet;
        EXPECT_EQ(runApp(headless ? "--headless --frames 5" : "--frames 5", &frontEnd, data.path), 2);
        EXPECT_EQ(frontEnd.windowedRuns, 0);
        EXPECT_EQ(frontEnd.messages, headless ? std::vector<std::string>{}
                                              : std::vector<std::string>{"Busride is already running"});
    }
}

}  // namespace
}  // namespace br
