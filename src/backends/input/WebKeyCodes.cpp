/*
 * Turns a browser's physical key name into an engine key code by trying the letter and digit
 * patterns first and then a short table of named keys.
 */
#include "backends/input/WebKeyCodes.h"

#include <array>
#include <utility>

#include "platform/core/InputState.h"

namespace br {

int keyFromWebCode(std::string_view code) {
    // The exact length keeps out longer names that start the same way. The last character is
    // itself the key code, so "KeyW" gives 'W', 87.
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') return code[3];
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') return code[5];
    static constexpr std::array<std::pair<std::string_view, int>, 11> kNamed{{
        {"ArrowLeft", Keys::Left},
        {"ArrowRight", Keys::Right},
        {"ArrowUp", Keys::Up},
        {"ArrowDown", Keys::Down},
        {"Space", Keys::Space},
        {"Escape", Keys::Escape},
        {"BrowserBack", Keys::Escape},
        {"Enter", Keys::Enter},
        {"NumpadEnter", Keys::Enter},
        {"ControlLeft", Keys::LeftControl},
        {"ControlRight", Keys::RightControl},
    }};
    for (const auto& [name, key] : kNamed)
        if (name == code) return key;
    return 0;
}

}  // namespace br
