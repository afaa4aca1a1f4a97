#pragma once

#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

namespace br::test {

// BUSRIDE_REQUIRE_VIDEO=1 (continuous integration sets it) turns a missing offscreen display from
// a skipped drawing test into a failed one: a run that drew nothing must not pass.
inline bool videoRequired() {
    const char* value = std::getenv("BUSRIDE_REQUIRE_VIDEO");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

}  // namespace br::test

// Ends the test when `missing` holds: skipped on a machine without offscreen video, failed where
// video is required.
#define BUSRIDE_NEEDS_VIDEO(missing)                                                                 \
    if (!(missing)) {                                                                                \
    } else if (::br::test::videoRequired())                                                          \
        GTEST_FAIL() << "no offscreen video on this machine, and BUSRIDE_REQUIRE_VIDEO asks for it"; \
    else                                                                                             \
        GTEST_SKIP() << "no offscreen video on this machine"
