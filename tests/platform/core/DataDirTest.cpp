/*
 * Checks how the data folder is chosen: an absolute xdgDataHome wins, then .local/share under an
 * absolute home, and failing both the bare relative name "busride". Empty and relative values
 * count as unset.
 */
#include "platform/core/DataDir.h"

#include <gtest/gtest.h>

namespace br {
namespace {

TEST(DataDir, FollowsTheBaseDirectoryRule) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/busride"},
        {nullptr, "/home/me", "/home/me/.local/share/busride"},
        {"", "/home/me", "/home/me/.local/share/busride"},
        {"relative/share", "/home/me", "/home/me/.local/share/busride"},
        {"/data/me", nullptr, "/data/me/busride"},
        {nullptr, "relative-home", "busride"},
        {nullptr, nullptr, "busride"},
    };
    for (const Case& c : cases) {
        // Null means unset; the message spells that out so that a failing case can be told from
        // the one with an empty string.
        EXPECT_EQ(dataDirFor(c.xdgDataHome, c.home), std::filesystem::path(c.expected))
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

TEST(DataDir, DefaultIsAnAbsoluteGameDirectory) {
    const std::filesystem::path dir = defaultDataDir();
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir.filename(), "busride");
}

}  // namespace
}  // namespace br
