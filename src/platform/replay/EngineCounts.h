#pragma once

#include <cstdint>
#include <string>

namespace br {

class Engine;

/// What a long run could pile up, counted at one moment: a soak compares these between scene
/// reloads to see growth.
struct EngineCounts {
    /// Objects of the active scene and kept-alive objects, switched off ones included.
    int64_t objects = 0;
    int64_t components = 0;
    /// Scheduled calls waiting, routines in flight.
    int64_t scheduledCalls = 0;
    int64_t routines = 0;
    /// Resident memory of the process, kilobytes (0 where the system does not say).
    int64_t residentKb = 0;

    static EngineCounts of(Engine& engine);
    /// "objects 812, components 2140, scheduled calls 3, routines 1, memory 61234 kB".
    std::string text() const;
};

}  // namespace br
