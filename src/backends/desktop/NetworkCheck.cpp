/*
 * Judges the network from the interface list alone, without sending anything: the form without
 * parameters copies the system's list into plain records, and the other form stops at the first
 * one that passes.
 */
#include "backends/desktop/NetworkCheck.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <vector>

namespace br {

bool NetworkCheck::reachable(std::span<const Address> addresses) {
    for (const Address& a : addresses) {
        const bool live = (a.flags & IFF_UP) && (a.flags & IFF_RUNNING) && !(a.flags & IFF_LOOPBACK);
        if (live && (a.family == AF_INET || a.family == AF_INET6)) return true;
    }
    return false;
}

bool NetworkCheck::reachable() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    std::vector<Address> addresses;
    // An entry without an address gets family 0, which the rule turns down.
    for (const ifaddrs* i = list; i; i = i->ifa_next)
        addresses.push_back({i->ifa_flags, i->ifa_addr ? i->ifa_addr->sa_family : 0});
    ::freeifaddrs(list);
    return reachable(addresses);
}

}  // namespace br
