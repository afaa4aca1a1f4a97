/*
 * Checks the app-level services: the quit, network and phone flags, the filter on addresses the
 * game may open, the bounded record of requests and the reported memory size. openURL records an
 * address, hands it to the opener if it passes the filter and logs a warning if it does not, so
 * the tests compare the record, the opener's list and the log. The log echo is a static switch
 * shared by the whole test process, so a test that turns it off turns it on again at its end.
 */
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
    EXPECT_FALSE(app.hasOpener());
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
    // The scheme is matched from the first character and by case, so a leading space or "HTTPS" is
    // refused. The null case needs its explicit length: 8 characters of scheme, 11 of host, the
    // null and the x make 21, and without it the string would end at the null and be an ordinary
    // web address. The last case is over the limit by the 20 characters of its prefix.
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

    // Entries 0 and 2 pass the filter; entry 1 has a scheme that is not allowed and entry 3 holds
    // a raw line break.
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

TEST(AppServices, WithoutAnOpenerAddressesAreOnlyRecorded) {
    LogCapture log;
    AppServices app;
    app.openURL("https://example.com/privacy");
    EXPECT_EQ(app.openedURLs(), std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_TRUE(log.contains(LogLevel::Info, "recorded \"https://example.com/privacy\""));
}

TEST(AppServices, KeepsOnlyARecentHistoryOfOpenedAddresses) {
    // A long soak taps the rating and privacy links over and over: what is kept stays bounded.
    Log::setEcho(false);
    AppServices app;
    const size_t asked = AppServices::kOpenedURLHistory * 3 + 5;
    for (size_t i = 0; i < asked; ++i)
        app.openURL("https://example.com/page" + std::to_string(i));
    // Longer than the limit: it is counted and recorded like the pages, but the kept copy is cut
    // to kMaxAddressLength.
    app.openURL("https://example.com/" + std::string(100 * 1024, 'a'));
    Log::setEcho(true);

    EXPECT_EQ(app.openedURLCount(), asked + 1);
    ASSERT_EQ(app.openedURLs().size(), AppServices::kOpenedURLHistory);
    // The long address is the last of asked + 1 calls. With a history of 10, say, 35 pages and the
    // long one make 36 calls, so the oldest kept is page26 and page34 stands just before the end.
    EXPECT_EQ(app.openedURLs().front(),
              "https://example.com/page" + std::to_string(asked + 1 - AppServices::kOpenedURLHistory));
    EXPECT_EQ(app.openedURLs()[app.openedURLs().size() - 2],
              "https://example.com/page" + std::to_string(asked - 1));
    EXPECT_EQ(app.openedURLs().back().size(), AppServices::kMaxAddressLength);
}

TEST(AppServices, SystemMemoryMatchesTheKernelsCount) {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    long long kib = 0;
    // A round takes a name and its number, then skips the rest of the line, where the unit stands.
    // The loop ends at MemTotal or when reading fails; the assertion after it tells the two apart.
    while (meminfo >> name >> kib && name != "MemTotal:")
        meminfo.ignore(1 << 20, '\n');
    ASSERT_EQ(name, "MemTotal:");
    const int expectedMB = static_cast<int>(kib / 1024);

    const int mb = AppServices().systemMemoryMB();
    EXPECT_GT(mb, 0);
    // The margin is 2 percent plus 1 MB: a count of 8000 MB may be off by 161.
    EXPECT_NEAR(mb, expectedMB, expectedMB / 50 + 1);
}

}  // namespace
}  // namespace br
