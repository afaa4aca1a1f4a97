/*
 * Maps a bus size class to a lowercase word, viewing a literal that outlives any caller.
 */
#include "content/BusFleet.h"

namespace br {

std::string_view toString(BusSizeClass sizeClass) {
    switch (sizeClass) {
        case BusSizeClass::Mini:
            return "mini";
        case BusSizeClass::Midi:
            return "midi";
        case BusSizeClass::Standard:
            return "standard";
        case BusSizeClass::Coach:
            return "coach";
    }
    // Reached only by a value outside the four enumerators, such as a cast integer.
    return "standard";
}

}  // namespace br
