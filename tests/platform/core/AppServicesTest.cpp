#include "platform/core/AppServices.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"

namespace br {
namespace {

namespace fs = std::filesystem;

TEST(AppServices, StartsQuietAndSafe) {
    AppServices app;
    EXPECT_FALSE(app.quitRequested());
    EXPECT_TRUE(app.isNetworkReachable());
    EXPECT_FALSE(app.isPhone());
    EXPECT_FALSE(app.systemOpenerEnabled());
    EXPECT_TRUE(app.openedURLs().empty());

    app.quit();
    app.setNetworkReachable(false);
    app.setIsPhone(true);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_FALSE(app.isNetworkReachable());
    EXPECT_TRUE(app.isPhone());
}

TEST(AppServices, OnlyWebAndStoreAddressesAreOpenable) {
    struct Case {
        std::string url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"market://details?id=com.example.game", true},
        {"https://example.com/a%20b?q=1&r=(2)#top", true},
        {"https://example.com/$(id)';x", true},  // shell syntax is harmless: no shell sees it
        {"", false},
        {"https://", false},
        {"market://", false},
        {"http:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com", false},
        {"javascript:alert(1)", false},
        {"intent://details#Intent;end", false},
        {"HTTPS://example.com", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com\n", false},
        {"https://example.com\tx", false},
        {std::string("https://example.com\0x", 21), false},
        {"https://example.com/\x7f", false},
        {"https://example.com/`id`", false},
        {"https://example.com/\"q\"", false},
        {"https://example.com/<b>", false},
        {"https://example.com/a|b", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%2", false},
        {"https://\xe4\xbe\x8b.jp", false},
        {"https://example.com/" + std::string(AppServices::kMaxAddressLength, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppServices::isOpenableAddress(c.url), c.openable) << c.url;
}

TEST(AppServices, OpenURLRecordsEveryAddressButPassesOnlySafeOnes) {
    Log::setEcho(false);
    LogCapture log;
    AppServices app;
    std::vector<std::string> opened;
    app.setOpener([&](const std::string& url) { opened.push_back(url); });

    const std::vector<std::string> asked = {"market://details?id=com.example.game", "file:///etc/passwd",
                                            "https://example.com/privacy", "https://evil\nINJECTED"};
    for (const std::string& url : asked)
        app.openURL(url);

    EXPECT_EQ(app.openedURLs(), asked);
    EXPECT_EQ(opened, (std::vector<std::string>{asked[0], asked[2]}));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "APP: refused to open the address \"file:///etc/passwd\""));
    // A refused address cannot forge a log line of its own.
    EXPECT_TRUE(log.contains(LogLevel::Warning, "https://evil\\x0AINJECTED"));
    for (const LogEntry& e : log.entries())
        EXPECT_EQ(e.text.find('\n'), std::string::npos);
    Log::setEcho(true);
}

/// A temporary directory holding a stand-in "xdg-open" that records its first argument, put first
/// on PATH while the fixture lives.
class SystemOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/busride-opener-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_record = m_dir / "argument";
        const fs::path script = m_dir / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << m_record.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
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
        return ::waitpid(-1, &status, 0) > 0;
    }

    std::string recordedArgument() const {
        std::ifstream in(m_record);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_dir;
    fs::path m_record;
    std::string m_oldPath;
};

TEST_F(SystemOpenerTest, StartsNothingUntilEnabled) {
    AppServices app;
    app.openURL("https://example.com/privacy");
    EXPECT_FALSE(waitForChild());
    EXPECT_FALSE(fs::exists(m_record));
}

TEST_F(SystemOpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    AppServices app;
    app.setSystemOpenerEnabled(true);
    const std::string url = "https://example.com/$(id)';x&y=1";
    app.openURL(url);
    ASSERT_TRUE(waitForChild());
    EXPECT_EQ(recordedArgument(), url);
}

TEST_F(SystemOpenerTest, RefusedAddressStartsNothing) {
    AppServices app;
    app.setSystemOpenerEnabled(true);
    app.openURL("file:///etc/passwd");
    EXPECT_FALSE(waitForChild());
}

TEST_F(SystemOpenerTest, ReplacedOpenerIsUsedInstead) {
    AppServices app;
    app.setSystemOpenerEnabled(true);
    std::string got;
    app.setOpener([&](const std::string& url) { got = url; });
    app.openURL("https://example.com/");
    EXPECT_EQ(got, "https://example.com/");
    EXPECT_FALSE(waitForChild());
}

TEST_F(SystemOpenerTest, MissingOpenerIsLoggedNotFatal) {
    ::setenv("PATH", m_dir.string().c_str(), 1);
    fs::remove(m_dir / "xdg-open");
    LogCapture log;
    AppServices app;
    app.setSystemOpenerEnabled(true);
    app.openURL("https://example.com/");
    EXPECT_TRUE(log.contains(LogLevel::Error, "APP: could not start xdg-open"));
}

TEST(AppServices, SystemMemoryMatchesTheKernelsCount) {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    long long kib = 0;
    while (meminfo >> name >> kib && name != "MemTotal:")
        meminfo.ignore(1 << 20, '\n');
    ASSERT_EQ(name, "MemTotal:");
    const int expectedMB = static_cast<int>(kib / 1024);

    const int mb = AppServices().systemMemoryMB();
    EXPECT_GT(mb, 0);
    EXPECT_NEAR(mb, expectedMB, expectedMB / 50 + 1);
}

}  // namespace
}  // namespace br
