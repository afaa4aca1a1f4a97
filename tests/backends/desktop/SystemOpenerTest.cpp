/*
 * Follows an address from AppServices::openURL through the installed opener to the program that
 * SystemOpener starts. That program is a script found through PATH, which writes its argument to a
 * file; a test waits for the child to end and then reads the record, or expects no child at all.
 * PATH and the log echo belong to the whole process, so the fixture sets them before each test and
 * puts them back after it.
 */
#include "backends/desktop/SystemOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backends/desktop/DesktopRunner.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/OffscreenRun.h"
#include "support/Video.h"

namespace br {
namespace {

namespace fs = std::filesystem;

/// A temporary directory holding a stand-in "xdg-open" that records its first argument, put first
/// on PATH while the fixture lives.
class SystemOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and is
        // read only after the call.
        char pattern[] = "/tmp/busride-opener-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_record = m_dir / "argument";
        const fs::path script = m_dir / "xdg-open";
        // printf '%s' adds no newline, so the record equals the argument byte for byte. The stream
        // closes with the statement, which matters because Linux refuses to run a file still open
        // for writing.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << m_record.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer from getenv. An unset PATH
        // becomes an empty string, as std::string cannot be built from null.
        m_oldPath = path ? path : "";
        ::setenv("PATH", (m_dir.string() + ":" + m_oldPath).c_str(), 1);
        Log::setEcho(false);
    }
    void TearDown() override {
        ::setenv("PATH", m_oldPath.c_str(), 1);
        Log::setEcho(true);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    /// Waits for every started child to end; false when none was started.
    static bool waitForChild() {
        int status = 0;
        // Blocks until a child ends; with no child left, waitpid returns -1 at once. Read the
        // record only after this, or the script may not have written it yet.
        return ::waitpid(-1, &status, 0) > 0;
    }

    std::string recordedArgument() const {
        std::ifstream in(m_record);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /// The engine's services with the desktop's opener installed, as a desktop run has them.
    void install(AppServices& app) {
        // The callback holds `this`, so the fixture must outlive `app`. It does where `app` is a
        // local of the test body.
        app.setOpener([this](const std::string& url) { m_opener.open(url); });
    }

    fs::path m_dir;
    fs::path m_record;
    std::string m_oldPath;
    SystemOpener m_opener;
};

TEST_F(SystemOpenerTest, WithoutTheDesktopsOpenerNothingStarts) {
    AppServices app;
    app.openURL("https://example.com/privacy");
    EXPECT_FALSE(waitForChild());
    EXPECT_FALSE(fs::exists(m_record));
}

TEST_F(SystemOpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    LogCapture log;
    AppServices app;
    install(app);
    // A shell would run $(id) and split the text at the quote, semicolon and ampersand. An
    // unchanged record shows that none took part.
    const std::string url = "https://example.com/$(id)';x&y=1";
    app.openURL(url);
    ASSERT_TRUE(waitForChild());
    EXPECT_EQ(recordedArgument(), url);
    EXPECT_TRUE(log.contains(LogLevel::Info, "APP: opening \"" + url + "\" with xdg-open"));
}

TEST_F(SystemOpenerTest, RefusedAddressStartsNothing) {
    AppServices app;
    install(app);
    app.openURL("file:///etc/passwd");
    EXPECT_FALSE(waitForChild());
}

TEST_F(SystemOpenerTest, StoreLinkIsLoggedAndNotOpened) {
    LogCapture log;
    AppServices app;
    install(app);
    app.openURL("market://details?id=org.busride.game");
    EXPECT_FALSE(waitForChild());
    EXPECT_TRUE(log.contains(LogLevel::Info, "no store app on this desktop"));
    // The address still counts as opened in the services' own list, although no program was
    // started.
    EXPECT_EQ(app.openedURLs().size(), 1u);
}

TEST_F(SystemOpenerTest, MissingOpenerIsLoggedNotFatal) {
    ::setenv("PATH", m_dir.string().c_str(), 1);
    // With PATH cut down to this one folder, removing the script also keeps an installed xdg-open
    // from being found.
    fs::remove(m_dir / "xdg-open");
    LogCapture log;
    AppServices app;
    install(app);
    app.openURL("https://example.com/");
    EXPECT_TRUE(log.contains(LogLevel::Error, "APP: could not start xdg-open"));
}

// install() is not called here, so the opener that runs must come from DesktopRunner itself.
TEST_F(SystemOpenerTest, TheDesktopRunInstallsItAndTakesItAwayAfter) {
    Engine engine;
    DesktopRunner runner;
    test::setUpOffscreen(runner, 3);
    runner.beforeFrame = [](Engine& e, int64_t n) {
        if (n == 1) e.app().openURL("https://example.com/from-the-window");
    };
    const int code = runner.run(engine);
    BUSRIDE_NEEDS_VIDEO(code == DesktopRunner::kNoVideo);
    ASSERT_EQ(code, 0);
    // The run may already have reaped its finished opener; the stand-in's record tells.
    waitForChild();
    EXPECT_EQ(recordedArgument(), "https://example.com/from-the-window");
    EXPECT_FALSE(engine.app().hasOpener());
}

}  // namespace
}  // namespace br
