#pragma once

#include <span>

namespace br {

/// Whether the desktop has a network to reach the ad network and the store through: some
/// interface other than the loopback is up, running and holds an IPv4 or IPv6 address. The
/// nearest thing a desktop has to a phone's "reachable through a carrier or a local network".
class NetworkCheck {
  public:
    /// One address of an interface, as the system lists it.
    struct Address {
        unsigned flags = 0;  ///< IFF_* flags of the interface
        int family = 0;      ///< AF_* family of the address (0 when it has none)
    };

    /// Asks the system now; false when it cannot list its interfaces.
    static bool reachable();
    /// The rule on a list of addresses.
    static bool reachable(std::span<const Address> addresses);
};

}  // namespace br
