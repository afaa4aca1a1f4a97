/*
 * Takes SDL events one at a time through handle() and passes them on by kind. Mouse, touch and
 * keyboard go to the router, controller buttons and axes straight to the key bindings, and a
 * right-button drag straight to a touch pad. Pointer positions are converted to the viewport's
 * units first. Between events it remembers which buttons, fingers and drags are down, so that
 * moves and releases without a matching press are dropped.
 */
#include "backends/desktop/input/DesktopInput.h"

#include <SDL.h>

#include <cmath>

#include "backends/gl/ui/UiViewport.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SceneWalk.h"
#include "platform/ui/TouchPad.h"
#include "platform/ui/UiSystem.h"

namespace br {

namespace {

// Values past the dead zone are not rescaled: 0.17 becomes 0, while 0.18 passes as 0.18.
constexpr float kStickDeadZone = 0.18f;
// Between the two limits a trigger keeps its state, so one resting near 0.35 does not flicker
// between pressed and released.
constexpr float kTriggerOn = 0.35f, kTriggerOff = 0.25f;
constexpr float kStickButtonOn = 0.55f, kStickButtonOff = 0.4f;
// Must differ from the mouse's pointer 0 and the finger ids, which count up from 1.
constexpr int kOrbitPointer = 900;

// Returns 0 for a button without a binding, which handle() skips. D-pad up and down share the
// stick's key codes, while left and right have their own.
int padKey(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyBindings::kPadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyBindings::kPadB;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyBindings::kPadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyBindings::kPadY;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyBindings::kPadStart;
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyBindings::kPadBack;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KeyBindings::kPadRightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KeyBindings::kPadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyBindings::kPadDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyBindings::kPadDpadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyBindings::kPadStickUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyBindings::kPadStickDown;
        default:
            return 0;
    }
}

}  // namespace

// The map owns the open handles, so this must run while SDL's controller support is still up.
DesktopInput::~DesktopInput() {
    for (auto& [id, pad] : m_controllers)
        SDL_GameControllerClose(pad);
}

// SDL reports letters in lower case and the engine's codes are upper case: 'w' (119) becomes 'W'
// (87). Keys that share a result, such as Return and keypad Enter, cannot be told apart
// afterwards.
int DesktopInput::keyCode(int32_t k) {
    if (k >= 'a' && k <= 'z') return k - 'a' + 'A';
    if (k >= '0' && k <= '9') return k;
    switch (k) {
        case SDLK_LEFT:
            return Keys::Left;
        case SDLK_RIGHT:
            return Keys::Right;
        case SDLK_UP:
            return Keys::Up;
        case SDLK_DOWN:
            return Keys::Down;
        case SDLK_SPACE:
            return Keys::Space;
        case SDLK_ESCAPE:
            return Keys::Escape;
        case SDLK_AC_BACK:
            return Keys::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Keys::Enter;
        case SDLK_LCTRL:
            return Keys::LeftControl;
        case SDLK_RCTRL:
            return Keys::RightControl;
        default:
            return 0;
    }
}

// Handles are stored by instance id, not by the device index used to open them: the index can
// shift as devices come and go, and the removal event carries the instance id.
void DesktopInput::openControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* pad = SDL_GameControllerOpen(i))
                m_controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
}

// Controllers stay open. With the finger map empty, a finger still on the screen is ignored until
// it presses again, and with m_mouseDown cleared a late left release sends nothing.
void DesktopInput::releaseAll() {
    m_router.releaseAll();
    m_stickX = 0;
    endOrbit();
    m_fingers.clear();
    m_mouseDown = false;
}

// Can be called when no drag is running. The release uses the last position seen, because some
// callers have no current one.
void DesktopInput::endOrbit() {
    if (!m_orbiting) return;
    m_orbiting = false;
    for (TouchPad* pad : activeComponents<TouchPad>(m_engine)) {
        pad->onPointerUp({kOrbitPointer, m_orbitLast, m_orbitLast, {0, 0}});
        break;
    }
}

// Gives a finger the lowest free id: with 1 and 2 down, lifting 1 lets the next finger take 1
// while the other keeps 2. Without `create` an unknown finger gets -1, which callers reject by
// testing for ids above 0.
int DesktopInput::fingerPointer(int64_t fingerId, bool create) {
    auto it = m_fingers.find(fingerId);
    if (it != m_fingers.end()) return it->second;
    if (!create) return -1;
    // Fingers get small ids from 1; the mouse is 0.
    int id = 1;
    auto taken = [this](int candidate) {
        for (const auto& [finger, used] : m_fingers)
            if (used == candidate) return true;
        return false;
    };
    while (taken(id))
        ++id;
    m_fingers[fingerId] = id;
    return id;
}

// The left stick feeds both analogue steering and a pair of on/off keys. Axes not handled here,
// such as the vertical ones, are ignored.
void DesktopInput::axis(int which, float v) {
    if (which == SDL_CONTROLLER_AXIS_RIGHTX) {
        m_engine.input().setAxis(InputAxes::kRightStickX, std::abs(v) < kStickDeadZone ? 0.0f : v);
        return;
    }
    if (which == SDL_CONTROLLER_AXIS_LEFTX) {
        const float x = std::abs(v) < kStickDeadZone ? 0.0f : v;
        // Jitter inside the dead zone stays 0 and so sends nothing.
        if (x != m_stickX) {
            m_stickX = x;
            bindings().setStickSteer(m_engine, x);
        }
        // Axis events keep coming while the stick is held over, so the held() checks make sure one
        // push gives one press and one release.
        auto hold = [&](int key, bool on, bool off) {
            if (on && !bindings().held(key)) bindings().keyDown(m_engine, key);
            if (off && bindings().held(key)) bindings().keyUp(m_engine, key);
        };
        // Pressed below -0.55 and released above -0.4: going from -0.6 back to -0.5 keeps the key
        // down, and -0.3 lets it go. Left is handled first, so a flick to the right releases it
        // before the right key goes down.
        hold(KeyBindings::kPadStickLeft, x<-kStickButtonOn, x> - kStickButtonOff);
        hold(KeyBindings::kPadStickRight, x > kStickButtonOn, x < kStickButtonOff);
        return;
    }
    const int key = which == SDL_CONTROLLER_AXIS_TRIGGERRIGHT  ? KeyBindings::kPadRightTrigger
                    : which == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? KeyBindings::kPadLeftTrigger
                                                               : 0;
    if (!key) return;
    if (v > kTriggerOn && !bindings().held(key)) bindings().keyDown(m_engine, key);
    if (v < kTriggerOff && bindings().held(key)) bindings().keyUp(m_engine, key);
}

void DesktopInput::handle(const SDL_Event& e, const UiViewport& vp) {
    switch (e.type) {
        case SDL_KEYDOWN:
            // Auto-repeat would otherwise arrive as further presses of a key already down.
            if (!e.key.repeat)
                if (int k = keyCode(e.key.keysym.sym)) m_router.keyDown(k);
            break;
        case SDL_KEYUP:
            if (int k = keyCode(e.key.keysym.sym)) m_router.keyUp(k);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
            if (e.button.button == SDL_BUTTON_LEFT) {
                m_mouseDown = true;
                m_router.pointerDown(0, vp.toUnits({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                // A second press without a release ends the first drag before a new one starts.
                endOrbit();
                // Looking around: the drag goes to the touch pad as a finger would.
                for (TouchPad* pad : activeComponents<TouchPad>(m_engine))
                    if (!pad->held()) {
                        const Vector2 p =
                            vp.toUnits({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                        pad->onPointerDown({kOrbitPointer, p, p, {0, 0}});
                        // Set only once a free pad has taken the press; otherwise later moves and
                        // the release do nothing.
                        m_orbiting = true;
                        m_orbitLast = p;
                        break;
                    }
            }
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vector2 p = vp.toUnits({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            // A button let go outside the window sends no release; the next move shows it is up.
            if (m_mouseDown && !(e.motion.state & SDL_BUTTON_LMASK)) {
                m_mouseDown = false;
                // This comes before the move below, so the stale press never gets dragged to the
                // new position.
                m_router.pointerCancel(0);
            }
            if (m_orbiting && !(e.motion.state & SDL_BUTTON_RMASK)) endOrbit();
            if (m_mouseDown) m_router.pointerMove(0, p);
            if (m_orbiting)
                for (TouchPad* pad : activeComponents<TouchPad>(m_engine)) {
                    pad->onPointerDrag({kOrbitPointer, p, m_orbitLast, p - m_orbitLast});
                    break;
                }
            // Must follow the drag call, which needs the previous position: from (100, 50) to
            // (104, 50) the pad receives a delta of (4, 0).
            m_orbitLast = p;
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The flag keeps a press already ended by a cancel or by releaseAll() from being
            // released twice.
            if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                m_mouseDown = false;
                m_router.pointerUp(0, vp.toUnits({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                endOrbit();
            }
            break;
        case SDL_FINGERDOWN:
            // A finger already down (its lift was lost) keeps its pointer; the press starts over.
            m_router.pointerDown(fingerPointer(e.tfinger.fingerId, true),
                        vp.fromNormalized({e.tfinger.x, e.tfinger.y}));
            break;
        case SDL_FINGERMOTION:
            if (int id = fingerPointer(e.tfinger.fingerId, false); id > 0)
                m_router.pointerMove(id, vp.fromNormalized({e.tfinger.x, e.tfinger.y}));
            break;
        case SDL_FINGERUP:
            if (int id = fingerPointer(e.tfinger.fingerId, false); id > 0) {
                m_router.pointerUp(id, vp.fromNormalized({e.tfinger.x, e.tfinger.y}));
                // Erased only after the release is sent, which frees the id for the next finger.
                m_fingers.erase(e.tfinger.fingerId);
            }
            break;
        case SDL_WINDOWEVENT:
            // Keys and buttons let go while another window has focus never arrive here, and a
            // hidden window gets none at all.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN)
                releaseAll();
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, but in the removal event it is an instance id.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                m_controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                Log::info(std::string("INPUT: game controller connected: ") + SDL_GameControllerName(pad));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Key codes from kPadA upwards count as controller keys, so keys held on the keyboard
            // stay down.
            if (auto it = m_controllers.find(e.cdevice.which); it != m_controllers.end()) {
                SDL_GameControllerClose(it->second);
                m_controllers.erase(it);
                // An unplugged controller must not leave the bus accelerating.
                for (const KeyBinding& b : KeyBindings::table())
                    if (b.key >= KeyBindings::kPadA && bindings().held(b.key))
                        bindings().keyUp(m_engine, b.key);
                // An unplugged stick sends no final centring event. Both values are reset together
                // because axis() compares against m_stickX to decide whether to send.
                m_stickX = 0;
                bindings().setStickSteer(m_engine, 0);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (int k = padKey(e.cbutton.button)) bindings().keyDown(m_engine, k);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (int k = padKey(e.cbutton.button)) bindings().keyUp(m_engine, k);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's range is -32768 to 32767, so full left comes out a hair beyond -1.
            axis(e.caxis.axis, static_cast<float>(e.caxis.value) / 32767.0f);
            break;
        default:
            break;
    }
}

}  // namespace br
