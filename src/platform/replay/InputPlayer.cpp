/*
 * Replays scripted events on a running engine as pointer, key and focus input. Each frame first
 * lifts the keys tapped before, then hands every due event to apply, which picks a handler and
 * counts the event as played or skipped. Presses, the stick and turns keep their fingers in one
 * map by name, so a later event finds the pointer that is already down. Raw pointers and held keys
 * have records of their own, and going to the background or reloading empties all three.
 */
#include "platform/replay/InputPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ads/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SceneWalk.h"
#include "platform/ui/Button.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {

// Events are due once the run's real time reaches them; the margin absorbs the sum of frame steps.
constexpr double kDueMargin = 1e-6;
// A turn moves the finger round in steps no longer than this, degrees, as a finger would.
constexpr float kTurnStep = 15;
// A drag moves the finger in this many steps.
constexpr int kDragSteps = 4;

// Only A to Z are folded; other letters, such as accented ones, have to match exactly.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool sameName(std::string_view a, std::string_view b) {
    return lower(a) == lower(b);
}

// Only texts on the button's direct children count as its caption, and only while they are
// showing.
bool hasCaption(const UiElement& element, const std::string& name) {
    if (!dynamic_cast<const Button*>(&element)) return false;
    for (size_t i = 0; i < element.object().childCount(); ++i)
        for (UiText* t : element.object().child(i)->getComponents<UiText>())
            if (t->isActiveAndEnabled() && sameName(t->text(), name)) return true;
    return false;
}

std::string when(const InputEvent& e) {
    char text[64];
    if (e.line > 0)
        std::snprintf(text, sizeof text, "%.3f s (line %d)", e.time, e.line);
    else
        std::snprintf(text, sizeof text, "%.3f s", e.time);
    return text;
}

// A point on the rim of a control, `degrees` clockwise from its top.
Vector2 rimPoint(const UiElement& element, float degrees) {
    const auto corners = element.screenCorners();
    const float height = glm::length(corners[1] - corners[0]);
    const float width = glm::length(corners[2] - corners[1]);
    // The radius is 40% of the shorter side, so a 200 by 100 control gives 40. The floor of 1
    // keeps points at different angles apart on a control that has no size.
    const float r = std::max(std::min(width, height) * 0.4f, 1.0f);
    const float a = degrees * Mathf::kDeg2Rad;
    // Sine goes to x and cosine to y, which makes 0 degrees the top: with a radius of 40, 90
    // degrees lands at (40, 0) from the centre.
    return element.screenCenter() + Vector2(std::sin(a), std::cos(a)) * r;
}

}  // namespace

UiElement* InputPlayer::findControl(const Engine& engine, const std::string& name) {
    UiElement* byCaption = nullptr;
    for (UiElement* e : activeComponents<UiElement>(engine)) {
        if (!e->raycastTarget()) continue;
        if (sameName(e->object().name(), name)) return e;
        // A matching object name further on still wins, so the first caption match is only
        // remembered while the search goes on.
        if (!byCaption && hasCaption(*e, name)) byCaption = e;
    }
    return byCaption;
}

// Playing starts again at the first event, but the played and skipped counts and whatever is still
// held carry over.
void InputPlayer::setScript(std::vector<InputEvent> events) {
    m_events = std::move(events);
    m_next = 0;
}

void InputPlayer::beforeFrame() {
    // A key tapped and then pressed with KeyDown in the same frame is now held, so it stays down
    // until its KeyUp.
    for (int key : m_keysToLift)
        if (!m_keysHeld.contains(key)) m_engine.input().keyUp(key);
    m_keysToLift.clear();
    const double now = m_engine.time().realTime + kDueMargin;
    // Stops at the first event that is not due, which is why the events must be in time order: at
    // 1.5 s, an event for 2 s would hold back one for 1 s behind it.
    while (m_next < m_events.size() && m_events[m_next].time <= now)
        apply(m_events[m_next++]);
}

void InputPlayer::apply(const InputEvent& e) {
    // Keys, focus changes and reloads report no result, so they count as played even when they
    // change nothing.
    bool done = true;
    switch (e.action) {
        case InputAction::Press:
            done = pressControl(e);
            break;
        case InputAction::Release:
            done = releaseControl(e);
            break;
        case InputAction::Tap:
            done = tapControl(e);
            break;
        case InputAction::Stick:
            done = stick(e);
            break;
        case InputAction::Turn:
            done = turn(e);
            break;
        case InputAction::Drag:
            done = drag(e);
            break;
        case InputAction::Key:
        case InputAction::KeyDown:
        case InputAction::KeyUp:
            key(e);
            break;
        case InputAction::PointerDown:
        case InputAction::PointerMove:
        case InputAction::PointerUp:
            done = pointer(e);
            break;
        case InputAction::Background:
            setBackground(true);
            break;
        case InputAction::Foreground:
            setBackground(false);
            break;
        case InputAction::Reload:
            reload();
            break;
        case InputAction::CloseAd:
            done = closeAd();
            break;
    }
    if (done) {
        ++m_played;
        return;
    }
    ++m_skipped;
    Log::info("INPUT: " + when(e) + ": \"" + formatInputEvent(e) + "\" skipped, nothing there to take it");
}

void InputPlayer::down(Finger& finger, const Vector2& at) {
    // The place is kept so that a later release can go up where the finger last was.
    finger.position = at;
    if (UiSystem* ui = UiSystem::of(m_engine)) ui->pointerDown(finger.pointer, at);
}

void InputPlayer::move(Finger& finger, const Vector2& to) {
    finger.position = to;
    if (UiSystem* ui = UiSystem::of(m_engine)) ui->pointerMove(finger.pointer, to);
}

void InputPlayer::up(int pointer, const Vector2& at) {
    if (UiSystem* ui = UiSystem::of(m_engine)) ui->pointerUp(pointer, at);
}

bool InputPlayer::pressControl(const InputEvent& e) {
    UiElement* control = findControl(m_engine, e.name);
    if (!control) return false;
    // The finger is filed under the name the script used: a control pressed by its caption has to
    // be released by that caption, not by its object's name.
    auto [it, fresh] = m_held.try_emplace(lower(e.name));
    // Pressing a held control again puts the same finger down again: a release was lost.
    if (fresh) it->second.pointer = newPointer();
    down(it->second, control->screenCenter());
    return true;
}

bool InputPlayer::releaseControl(const InputEvent& e) {
    // Works from the held finger alone, so the release still goes through when the control has
    // since been hidden.
    auto it = m_held.find(lower(e.name));
    if (it == m_held.end()) return false;
    up(it->second.pointer, it->second.position);
    m_held.erase(it);
    return true;
}

bool InputPlayer::tapControl(const InputEvent& e) {
    UiElement* control = findControl(m_engine, e.name);
    if (!control) return false;
    // This finger never enters m_held, so a tap leaves alone a finger already holding the same
    // control.
    Finger finger{newPointer()};
    down(finger, control->screenCenter());
    up(finger.pointer, finger.position);
    return true;
}

bool InputPlayer::stick(const InputEvent& e) {
    const std::string key = "stick";
    const bool letGo = e.x == 0 && e.y == 0;
    auto it = m_held.find(key);
    if (letGo) {
        // Letting go of a stick that nobody holds counts as played, not skipped.
        if (it == m_held.end()) return true;
        up(it->second.pointer, it->second.position);
        m_held.erase(it);
        return true;
    }
    std::vector<OnScreenJoystick*> sticks = activeComponents<OnScreenJoystick>(m_engine);
    if (sticks.empty()) return false;
    OnScreenJoystick& joystick = *sticks.front();
    const Vector2 centre = joystick.screenCenter();
    // The first push lands on the centre, so the move below is a drag out from there; later pushes
    // move the same finger.
    if (it == m_held.end()) {
        it = m_held.emplace(key, Finger{newPointer()}).first;
        down(it->second, centre);
    }
    // x and y are shares of the radius: (0.5, 0) with a radius of 80 puts the finger 40 to the
    // right of the centre.
    move(it->second, centre + Vector2(e.x, e.y) * joystick.radius());
    return true;
}

bool InputPlayer::turn(const InputEvent& e) {
    const std::string key = lower(e.name);
    // Presses and turns share the map, so turning a control already pressed under this name goes
    // on with the same finger.
    auto it = m_held.find(key);
    if (e.x == 0) {
        if (it == m_held.end()) return true;
        up(it->second.pointer, it->second.position);
        m_held.erase(it);
        return true;
    }
    UiElement* control = findControl(m_engine, e.name);
    if (!control) return false;
    if (it == m_held.end()) {
        it = m_held.emplace(key, Finger{newPointer()}).first;
        down(it->second, rimPoint(*control, 0));
    }
    Finger& finger = it->second;
    // The angle is measured from the top, not from the last turn: going from 0 to 40 stops at 15,
    // 30 and 40, and a following 20 goes back through 25.
    while (finger.turned != e.x) {
        const float left = e.x - finger.turned;
        // The last step takes the target itself instead of adding to the angle, so the loop's
        // exact comparison comes out equal and ends it.
        finger.turned =
            std::abs(left) <= kTurnStep ? e.x : finger.turned + (left > 0 ? kTurnStep : -kTurnStep);
        move(finger, rimPoint(*control, finger.turned));
    }
    return true;
}

bool InputPlayer::drag(const InputEvent& e) {
    UiElement* control = findControl(m_engine, e.name);
    if (!control) return false;
    Finger finger{newPointer()};
    const Vector2 from = control->screenCenter();
    down(finger, from);
    // Counts from 1 because the press already stands at the start: an x of 100 passes 25, 50, 75
    // and 100.
    for (int i = 1; i <= kDragSteps; ++i)
        move(finger, from + Vector2(e.x, e.y) * (static_cast<float>(i) / kDragSteps));
    up(finger.pointer, finger.position);
    return true;
}

bool InputPlayer::pointer(const InputEvent& e) {
    UiSystem* ui = UiSystem::of(m_engine);
    if (!ui) return false;
    const Vector2 at = ui->screenPoint(e.x, e.y);
    switch (e.action) {
        case InputAction::PointerDown:
            m_raw[e.pointer] = at;
            ui->pointerDown(e.pointer, at);
            return true;
        case InputAction::PointerMove:
            // A move of a pointer that is not down still reaches the UI but is not recorded, so
            // m_raw holds pressed pointers only.
            if (m_raw.contains(e.pointer)) m_raw[e.pointer] = at;
            ui->pointerMove(e.pointer, at);
            return true;
        default:
            m_raw.erase(e.pointer);
            ui->pointerUp(e.pointer, at);
            return true;
    }
}

void InputPlayer::key(const InputEvent& e) {
    const int code = inputKeyCode(e.name);
    InputState& input = m_engine.input();
    switch (e.action) {
        case InputAction::KeyDown:
            // The set lets only the first KeyDown through; a repeat for a key already held sends
            // nothing, and neither does a KeyUp for one that is not.
            if (m_keysHeld.insert(code).second) input.keyDown(code);
            break;
        case InputAction::KeyUp:
            if (m_keysHeld.erase(code)) input.keyUp(code);
            break;
        default:
            // Down for this frame, up before the next, as a quick tap of a key.
            if (!m_keysHeld.contains(code)) {
                input.keyDown(code);
                m_keysToLift.push_back(code);
            }
            break;
    }
}

void InputPlayer::releaseAll() {
    // Every control hears its release, and none of them clicks: the fingers did not lift, the
    // screen went away from under them.
    if (UiSystem* ui = UiSystem::of(m_engine)) ui->releaseAllPointers();
    // A Release that comes later for one of these names finds no finger and counts as skipped.
    m_held.clear();
    m_raw.clear();
    // Keys that were only tapped are not in this set; the next beforeFrame lifts them.
    for (int key : m_keysHeld)
        m_engine.input().keyUp(key);
    m_keysHeld.clear();
}

void InputPlayer::setBackground(bool background) {
    // A second Background in a row does nothing, so it leaves alone any finger pressed since the
    // first.
    if (background == m_engine.appInBackground()) return;
    if (background) {
        // What leaves the screen lets go of everything it held, as on losing focus.
        releaseAll();
        m_engine.setAppInBackground(true);
        return;
    }
    // A full-screen ad holds the app's focus until it closes; it gives it back itself.
    const AdsSdk* ads = AdsSdk::find(m_engine);
    if (ads && ads->fullScreenAd()) return;
    m_engine.setAppInBackground(false);
}

bool InputPlayer::closeAd() {
    // The button the player taps on the ad; it gives the app its focus back as it closes.
    AdsSdk* ads = AdsSdk::find(m_engine);
    // Without an ads SDK, or when the tap is not taken, the event counts as skipped.
    return ads && ads->tapCloseButton();
}

void InputPlayer::reload() {
    // The fingers are lifted first: what they held goes away with the scene.
    releaseAll();
    // The place in the script is kept, so the events that follow play on in the newly loaded
    // scene.
    m_engine.loadScene(m_engine.activeScene().name());
}

}  // namespace br
