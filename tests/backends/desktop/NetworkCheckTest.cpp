/*
 * Feeds hand-written address lists to NetworkCheck::reachable, so the verdict does not depend on
 * the network of the machine running the test.
 */
#include "backends/desktop/NetworkCheck.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>

#include <vector>

namespace br {
namespace {

TEST(NetworkCheck, OnlyAnInterfaceThatIsUpRunningNotLoopbackAndAddressedCounts) {
    using A = NetworkCheck::Address;
    // Both flags are needed; two rows below drop one each and expect false.
    constexpr unsigned kLive = IFF_UP | IFF_RUNNING;
    struct Case {
        const char* name;
        std::vector<A> addresses;
        bool reachable;
    };
    // The wired row lists loopback first, so a loopback entry must not hide the live one after it.
    const Case cases[] = {
        {"nothing listed", {}, false},
        {"loopback only", {{kLive | IFF_LOOPBACK, AF_INET}, {kLive | IFF_LOOPBACK, AF_INET6}}, false},
        {"wired, IPv4", {{kLive | IFF_LOOPBACK, AF_INET}, {kLive, AF_INET}}, true},
        {"wireless, IPv6 only", {{kLive, AF_INET6}}, true},
        {"cable out (up, not running)", {{IFF_UP, AF_INET}}, false},
        {"switched off", {{IFF_RUNNING, AF_INET}}, false},
        {"a link with no address yet", {{kLive, AF_PACKET}, {kLive, 0}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetworkCheck::reachable(c.addresses), c.reachable) << c.name;
}

}  // namespace
}  // namespace br
