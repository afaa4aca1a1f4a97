#include "backends/input/KeyBindings.h"

#include <algorithm>
#include <array>

#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/core/KeyMap.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SceneWalk.h"
#include "platform/ui/Button.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/UiSystem.h"

namespace br {

namespace {

using Action = KeyMap::Action;

// What each rebindable action works; its key comes from the key map.
struct ActionButtons {
    Action action;
    std::vector<std::string_view> buttons;
    BindingAction kind;
};

// The first KeyMap::kActionCount entries are the rebindable actions, entry n for action n, at their
// default keys; the rest are the fixed keys and the controller's buttons.
const std::vector<KeyBinding>& bindings() {
    static const std::vector<KeyBinding> kTable = [] {
        const std::vector<ActionButtons> actions{
            {Action::Accelerate, {"RaceBtn"}, BindingAction::Hold},
            {Action::Brake, {"BrakeBtn"}, BindingAction::Hold},
            {Action::SteerLeft, {"LeftBtn"}, BindingAction::Hold},
            {Action::SteerRight, {"RightBtn"}, BindingAction::Hold},
            {Action::Reverse, {"ReverseBtn"}, BindingAction::Hold},
            {Action::Horn, {"HornBtn"}, BindingAction::Hold},
            {Action::FastForward, {"FastForwardBtn"}, BindingAction::Hold},
            {Action::Camera, {"CameraBtn"}, BindingAction::Click},
            {Action::Pause, {"resume", "PauseBtn"}, BindingAction::Click},
        };
        // Each action at its own index, whatever the order above.
        std::vector<KeyBinding> table(KeyMap::kActionCount, KeyBinding{0, {}, BindingAction::Click});
        for (const ActionButtons& a : actions)
            table[static_cast<size_t>(a.action)] = {KeyMap::info(a.action).defaultKey, a.buttons, a.kind};
        const std::vector<KeyBinding> fixed{
            {Keys::Up, {"RaceBtn"}, BindingAction::Hold},
            {Keys::Down, {"BrakeBtn"}, BindingAction::Hold},
            {Keys::Space, {"BrakeBtn"}, BindingAction::Hold},
            {Keys::Left, {"LeftBtn"}, BindingAction::Hold},
            {Keys::Right, {"RightBtn"}, BindingAction::Hold},
            // Esc backs out of the panel on top (rate, pause, objective), else pauses; in the menus
            // it goes back a screen, and on the main panel asks whether to quit ("no" takes it back).
            {Keys::Escape,
             {"later", "resume", "OkBtn", "PauseBtn", "BackBtn", "Back", "back", "close", "backmm", "no",
              "exit"},
             BindingAction::Click},
            // Enter presses the main button of the panel on top.
            {Keys::Enter, {"rateNow", "OkBtn", "resume", "next", "restart"}, BindingAction::Click},
            {KeyBindings::kPadRightTrigger, {"RaceBtn"}, BindingAction::Hold},
            {KeyBindings::kPadLeftTrigger, {"ReverseBtn"}, BindingAction::Hold},
            {KeyBindings::kPadA, {"BrakeBtn"}, BindingAction::Hold},
            {KeyBindings::kPadB, {"HornBtn"}, BindingAction::Hold},
            {KeyBindings::kPadX, {"ReverseBtn"}, BindingAction::Hold},
            {KeyBindings::kPadY, {"CameraBtn"}, BindingAction::Click},
            {KeyBindings::kPadRightShoulder, {"FastForwardBtn"}, BindingAction::Hold},
            {KeyBindings::kPadStart, {"resume", "PauseBtn"}, BindingAction::Click},
            {KeyBindings::kPadBack,
             {"later", "resume", "OkBtn", "PauseBtn", "BackBtn", "Back", "back", "close", "backmm", "no",
              "exit"},
             BindingAction::Click},
            {KeyBindings::kPadStickLeft, {"LeftBtn"}, BindingAction::Hold},
            {KeyBindings::kPadStickRight, {"RightBtn"}, BindingAction::Hold},
            {KeyBindings::kPadDpadLeft, {"LeftBtn"}, BindingAction::Hold},
            {KeyBindings::kPadDpadRight, {"RightBtn"}, BindingAction::Hold},
        };
        table.insert(table.end(), fixed.begin(), fixed.end());
        return table;
    }();
    return kTable;
}

// A letter or digit works the action the player's key map gives it (or nothing); any other key
// is fixed.
const KeyBinding* bindingFor(Engine& engine, int key) {
    const std::vector<KeyBinding>& table = bindings();
    if (KeyMap::bindable(key)) {
        Action action{};
        if (!KeyMap::actionFor(engine.settings(), key, action)) return nullptr;
        return &table[static_cast<size_t>(action)];
    }
    for (size_t i = KeyMap::kActionCount; i < table.size(); ++i)
        if (table[i].key == key) return &table[i];
    return nullptr;
}

const PointerEvent kKeyPointer{};

}  // namespace

std::span<const KeyBinding> KeyBindings::table() {
    return bindings();
}

namespace {

// Whether a finger pressing the button's centre would reach it: nothing drawn over it there (a
// loading screen, a modal's dim) takes the press first.
bool reachable(const Engine& engine, const Button& button) {
    const UiSystem* ui = UiSystem::of(engine);
    if (!ui) return true;
    const UiElement* top = ui->hitTest(button.screenCenter());
    return top && (&top->object() == &button.object() || top->object().isChildOf(button.object()));
}

}  // namespace

Button* KeyBindings::findButton(const Engine& engine, std::string_view name) {
    // A scene may hold several buttons of one name on panels that take turns ("back"): the one
    // on screen counts, wherever it stands in the hierarchy.
    Button* found = nullptr;
    forEachActiveObject(engine, [&](SceneObject& o) {
        if (found || o.name() != name) return;
        Button* b = o.getComponent<Button>();
        if (b && b->isActiveAndEnabled() && reachable(engine, *b)) found = b;
    });
    return found;
}

void KeyBindings::press(Button& button) {
    button.onPointerDown(kKeyPointer);
}

void KeyBindings::release(Button& button, bool click) {
    button.onPointerUp(kKeyPointer);
    if (click) button.onPointerClick(kKeyPointer);
}

void KeyBindings::keyDown(Engine& engine, int key) {
    if (!m_held.insert(key).second) return;  // auto-repeat
    if (key < 0x2000) engine.input().keyDown(key);
    updateAxes(engine);
    const KeyBinding* b = bindingFor(engine, key);
    if (!b || b->action != BindingAction::Hold) return;
    for (std::string_view name : b->buttons)
        if (Button* button = findButton(engine, name)) {
            press(*button);
            m_pressed.emplace_back(key, std::string(name));
            return;
        }
}

void KeyBindings::keyUp(Engine& engine, int key) {
    letGo(engine, key, true);
}

void KeyBindings::letGo(Engine& engine, int key, bool click) {
    if (!m_held.erase(key)) return;
    if (key < 0x2000) engine.input().keyUp(key);
    updateAxes(engine);
    const KeyBinding* b = bindingFor(engine, key);
    if (!b) return;
    if (b->action == BindingAction::Click) {
        // A tap happens on a real release only.
        if (!click) return;
        for (std::string_view name : b->buttons)
            if (Button* button = findButton(engine, name)) {
                press(*button);
                release(*button, true);
                return;
            }
        return;
    }
    auto it =
        std::find_if(m_pressed.begin(), m_pressed.end(), [key](const auto& p) { return p.first == key; });
    if (it == m_pressed.end()) return;
    const std::string name = it->second;
    m_pressed.erase(it);
    // Another held key may still hold the same button (W and Up): keep it down.
    for (const auto& p : m_pressed)
        if (p.second == name) return;
    if (Button* button = findButton(engine, name)) release(*button, click);
}

void KeyBindings::setStickSteer(Engine& engine, float value) {
    m_stick = std::clamp(value, -1.0f, 1.0f);
    updateAxes(engine);
}

void KeyBindings::releaseAll(Engine& engine) {
    for (int key : std::set<int>(m_held))
        letGo(engine, key, false);
    m_stick = 0;
    updateAxes(engine);
}

void KeyBindings::updateAxes(Engine& engine) {
    auto down = [this](std::initializer_list<int> keys) {
        return std::any_of(keys.begin(), keys.end(), [this](int k) { return m_held.contains(k); });
    };
    const std::array<int, KeyMap::kActionCount> map = KeyMap::keys(engine.settings());
    auto mapped = [&map](Action a) { return map[static_cast<size_t>(a)]; };
    const float keysH = (down({Keys::Right, mapped(Action::SteerRight), kPadDpadRight}) ? 1.0f : 0.0f) -
                        (down({Keys::Left, mapped(Action::SteerLeft), kPadDpadLeft}) ? 1.0f : 0.0f);
    const float h = std::clamp(keysH + m_stick, -1.0f, 1.0f);
    const float v = (down({Keys::Up, mapped(Action::Accelerate), kPadStickUp}) ? 1.0f : 0.0f) -
                    (down({Keys::Down, mapped(Action::Brake), kPadStickDown}) ? 1.0f : 0.0f);
    // Written only when they change, so the device never overwrites what the touch controls set.
    if (h == m_lastHorizontal && v == m_lastVertical) return;
    m_lastHorizontal = h;
    m_lastVertical = v;
    engine.input().setAxis("Horizontal", h);
    engine.input().setAxis("Vertical", v);
    UiSystem* ui = UiSystem::of(engine);
    if (!ui) return;
    for (OnScreenJoystick* j : activeComponents<OnScreenJoystick>(engine)) {
        if (j->held()) continue;
        if (!j->horizontalAxis.empty()) ui->axes().set(j->horizontalAxis, h);
        if (!j->verticalAxis.empty()) ui->axes().set(j->verticalAxis, v);
    }
}

}  // namespace br
