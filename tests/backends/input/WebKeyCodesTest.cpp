#include "backends/input/WebKeyCodes.h"

#include <gtest/gtest.h>

#include "platform/core/InputState.h"

namespace br {
namespace {

// The browser's physical key names reach the same engine keys the desktop's SDL keys do, and
// names that only look like them do not.
TEST(WebKeyCodes, BrowserKeyNamesMapOntoTheEngineKeys) {
    const std::pair<const char*, int> cases[] = {
        {"KeyA", 'A'},         {"KeyW", 'W'},           {"KeyZ", 'Z'},          {"Digit0", '0'},
        {"Digit9", '9'},       {"ArrowLeft", Keys::Left}, {"ArrowRight", Keys::Right},
        {"ArrowUp", Keys::Up}, {"ArrowDown", Keys::Down}, {"Space", Keys::Space},
        {"Escape", Keys::Escape}, {"BrowserBack", Keys::Escape}, {"Enter", Keys::Enter},
        {"NumpadEnter", Keys::Enter}, {"ControlLeft", Keys::LeftControl},
        {"ControlRight", Keys::RightControl},
        // Not the game's keys, or not key names at all.
        {"", 0},               {"Key", 0},              {"Keya", 0},            {"KeyAB", 0},
        {"Digit", 0},          {"Digit10", 0},          {"F1", 0},              {"ShiftLeft", 0},
        {"arrowleft", 0},      {"Numpad5", 0},
    };
    for (const auto& [code, key] : cases)
        EXPECT_EQ(keyFromWebCode(code), key) << '"' << code << '"';
}

}  // namespace
}  // namespace br
