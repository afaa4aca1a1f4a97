#include "platform/core/ProcessStatics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace br {
namespace {

// A class of this file with process-wide statics, registered as a game class would be.
struct Counter {
    static inline int count = 0;
    static inline std::string last = "none";
};
BR_RESETS_STATICS(Counter, [] {
    Counter::count = 0;
    Counter::last = "none";
});

TEST(ProcessStatics, EveryRegisteredResetRunsAndARegistrationIsNamed) {
    Counter::count = 7;
    Counter::last = "level 3";
    ProcessStatics::resetAll();
    EXPECT_EQ(Counter::count, 0);
    EXPECT_EQ(Counter::last, "none");
    const std::vector<std::string> owners = ProcessStatics::owners();
    EXPECT_NE(std::find(owners.begin(), owners.end(), "Counter"), owners.end());
}

}  // namespace
}  // namespace br
