/*
 * Drives a running engine with seeded random input and records whether what the engine holds grows
 * from reload to reload. beforeFrame sets the pace: it takes a due sample, waits out a background
 * or an ad, lets go of presses whose time has come, reloads when due, and otherwise may make one
 * weighted random move through act. All input passes through play, which stamps and counts it.
 * Presses are remembered by control name and forgotten on a reload or a background move. growth
 * and stall only read what was gathered and answer with text, empty when there is nothing to
 * report.
 */
#include "platform/replay/Monkey.h"

#include <algorithm>
#include <array>

#include "platform/ads/AdsSdk.h"
#include "platform/core/AppServices.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SceneWalk.h"
#include "platform/replay/InputPlayer.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiElement.h"

namespace br {

namespace {

/// Chance of an input event in a frame.
constexpr float kActChance = 0.25f;
/// Share of held presses that are never released (a lost release).
constexpr float kLostRelease = 0.2f;
/// Longest a reload may wait past its time, seconds: a reward video runs 15 s before its close
/// button shows, a background switch lasts up to 3 s. Waiting longer, the input has stopped.
constexpr double kLongestWait = 60;

// Each name here has to be one that inputKeyCode knows.
constexpr std::array kKeys{"H",     "R",      "C",    "W",     "A",  "S",    "D",           "F",
                           "Space", "Escape", "Left", "Right", "Up", "Down", "LeftControl", "RightControl"};

enum class Move {
    Tap,
    Hold,
    PressTwice,
    Release,
    Stick,
    StickOff,
    Turn,
    TurnOff,
    Drag,
    Raw,
    Key,
    KeyHold,
    Pause,
    Background
};

struct Weighted {
    Move move;
    int weight;
};

// Weights are relative and add up to 92, so a tap is 30 in 92, about a third of the moves. At 60
// frames a second act runs about 15 times a second, which makes a background switch come roughly
// every 3 seconds of foreground play.
constexpr std::array kMoves{
    Weighted{Move::Tap, 30},    Weighted{Move::Hold, 12},      Weighted{Move::PressTwice, 3},
    Weighted{Move::Release, 4}, Weighted{Move::Stick, 8},      Weighted{Move::StickOff, 3},
    Weighted{Move::Turn, 5},    Weighted{Move::TurnOff, 2},    Weighted{Move::Drag, 4},
    Weighted{Move::Raw, 8},     Weighted{Move::Key, 6},        Weighted{Move::KeyHold, 3},
    Weighted{Move::Pause, 2},   Weighted{Move::Background, 2},
};

// The time is left at 0 for play to fill in. The zero defaults carry meaning: a Stick without x
// and y, or a Turn with only a name, lets go.
InputEvent event(InputAction action, std::string name = {}, float x = 0, float y = 0, int pointer = 0) {
    InputEvent e;
    e.action = action;
    e.name = std::move(name);
    e.x = x;
    e.y = y;
    e.pointer = pointer;
    return e;
}

// The handler has to sit on the element's own object; one on a parent does not count.
bool takesPointers(const UiElement& e) {
    if (!e.raycastTarget()) return false;
    for (Component* c : e.object().getComponents<Component>())
        if (dynamic_cast<PointerHandler*>(c)) return true;
    return false;
}

}  // namespace

// Keeps references, so the engine and the player must outlive it. Nothing in this class turns the
// refusal of quits off again.
Monkey::Monkey(Engine& engine, InputPlayer& player, uint64_t seed)
    : m_engine(engine), m_player(player), m_random(seed) {
    m_engine.app().refuseQuits(true);
}

void Monkey::play(InputEvent e) {
    e.time = m_engine.time().realTime;
    m_player.apply(e);
    ++m_events;
}

// The list is built anew on each call because the controls change with the scene. Controls sharing
// a name are listed once each, which makes that name likelier. Empty when nothing on screen takes
// pointers, and then no random number is drawn.
std::string Monkey::randomControl() {
    std::vector<std::string> names;
    for (UiElement* e : activeComponents<UiElement>(m_engine))
        if (takesPointers(*e)) names.push_back(e->object().name());
    if (names.empty()) return {};
    return names[static_cast<size_t>(m_random.range(0, static_cast<int>(names.size())))];
}

std::string Monkey::randomHeld() {
    if (m_held.empty()) return {};
    return m_held[static_cast<size_t>(m_random.range(0, static_cast<int>(m_held.size())))];
}

// Has to run on every frame, since the sample is taken only when the frame number matches exactly.
// The sample comes before the early returns, so a background or an ad does not lose it.
void Monkey::beforeFrame() {
    const double now = m_engine.time().realTime;
    const int64_t frame = m_engine.time().frameCount;
    // 0 marks a run not yet started. reloadSeconds is first read here, so it should be set before
    // the first call: with 20, a start at 3 s puts the first reload at 23 s.
    if (m_nextReload == 0) {
        // The scene the run starts in counts as the first load.
        m_nextReload = now + reloadSeconds;
        m_lastReload = now;
        m_sampleFrame = frame + 2;
    }
    if (frame == m_sampleFrame) {
        m_samples.push_back({m_reloads, m_engine.activeScene().name(), EngineCounts::of(m_engine)});
        m_sampleFrame = -1;
    }
    // Nothing else is played while the app is away; releases and a reload that fall due in the
    // meantime wait until it is back.
    if (m_engine.appInBackground()) {
        const AdsSdk* ads = AdsSdk::find(m_engine);
        if (ads && ads->fullScreenAd()) {
            // A full-screen ad holds the screen until the player closes it (an app-open ad has
            // no end of its own): watch it a while, then tap its close button, and again a
            // while later when the button was not there yet.
            if (m_closeAdAt < 0) {
                m_closeAdAt = now + m_random.range(0.5f, 4.0f);
            } else if (now >= m_closeAdAt) {
                // Cleared before the tap, so if the ad is still up next frame a new wait is drawn
                // and the tap is tried again.
                m_closeAdAt = -1;
                play(event(InputAction::CloseAd));
            }
            return;
        }
        m_closeAdAt = -1;
        // -1 means no Background move is waiting to be undone, so the return to the foreground is
        // left to whatever took the screen.
        if (m_foregroundAt >= 0 && now >= m_foregroundAt) {
            m_foregroundAt = -1;
            play(event(InputAction::Foreground));
        }
        return;
    }
    // Each release has its own random delay, so the list is in no time order and has to be walked
    // to the end.
    for (auto it = m_releases.begin(); it != m_releases.end();) {
        if (it->first > now) {
            ++it;
            continue;
        }
        // Played before the entry is erased, as the name is read from it. A control held twice has
        // two entries, and each plays its own release.
        play(event(InputAction::Release, it->second));
        std::erase(m_held, it->second);
        it = m_releases.erase(it);
    }
    if (now >= m_nextReload) {
        // Counted from now and not from the missed time, so a delay does not cause a burst: a
        // reload due at 40 s but played at 70 s is followed by one at 90 s.
        m_nextReload = now + reloadSeconds;
        m_lastReload = now;
        ++m_reloads;
        // The held controls go away with the old scene; a release kept past this point could hit a
        // control of the same name in the new one.
        m_releases.clear();
        m_held.clear();
        play(event(InputAction::Reload));
        // The scene is replaced at the end of this frame; the next one is its first.
        m_sampleFrame = frame + 2;
        return;
    }
    if (m_random.value() < kActChance) act();
}

void Monkey::act() {
    int total = 0;
    for (const Weighted& w : kMoves)
        total += w.weight;
    int pick = m_random.range(0, total);
    Move move = kMoves.front().move;
    for (const Weighted& w : kMoves) {
        // Walks the table taking off each weight: a pick of 35 passes Tap (30), leaves 5, and
        // lands on Hold (12).
        if (pick < w.weight) {
            move = w.move;
            break;
        }
        pick -= w.weight;
    }
    const double now = m_engine.time().realTime;
    switch (move) {
        case Move::Tap:
            if (std::string name = randomControl(); !name.empty()) play(event(InputAction::Tap, name));
            break;
        case Move::Hold:
            if (std::string name = randomControl(); !name.empty()) {
                play(event(InputAction::Press, name));
                // A name is listed once however often it is pressed, so randomHeld gives each held
                // control the same chance.
                if (std::find(m_held.begin(), m_held.end(), name) == m_held.end()) m_held.push_back(name);
                // One press in five gets no timed release. It stays down until a Release move
                // happens to pick it, or a reload or background move forgets it.
                if (m_random.value() >= kLostRelease)
                    m_releases.emplace_back(now + m_random.range(0.05f, 3.0f), name);
            }
            break;
        case Move::PressTwice:
            // A second press with no release between; the control is already listed as held, so
            // nothing is recorded.
            if (std::string name = randomHeld(); !name.empty()) play(event(InputAction::Press, name));
            break;
        case Move::Release:
            if (std::string name = randomHeld(); !name.empty()) {
                play(event(InputAction::Release, name));
                std::erase(m_held, name);
                // Its timed releases go too, or an old one would cut short a later press of the
                // same control.
                std::erase_if(m_releases, [&](const auto& r) { return r.second == name; });
            }
            break;
        case Move::Stick: {
            // One draw after the other: the order of arguments' evaluation is the compiler's choice.
            const float x = m_random.range(-1.0f, 1.0f);
            const float y = m_random.range(-1.0f, 1.0f);
            play(event(InputAction::Stick, {}, x, y));
            break;
        }
        case Move::StickOff:
            play(event(InputAction::Stick));
            break;
        case Move::Turn:
            if (std::string name = randomControl(); !name.empty())
                play(event(InputAction::Turn, name, m_random.range(-180.0f, 180.0f)));
            break;
        case Move::TurnOff:
            if (std::string name = randomControl(); !name.empty()) play(event(InputAction::Turn, name));
            break;
        case Move::Drag:
            if (std::string name = randomControl(); !name.empty()) {
                const float dx = m_random.range(-300.0f, 300.0f);
                const float dy = m_random.range(-300.0f, 300.0f);
                play(event(InputAction::Drag, name, dx, dy));
            }
            break;
        case Move::Raw: {
            static constexpr std::array kRaw{InputAction::PointerDown, InputAction::PointerMove,
                                             InputAction::PointerUp};
            // The upper bound is exclusive, as in the other index draws: 0 to 2 here, and pointers
            // 0 to 2 below. Ups and moves are drawn without regard to earlier downs.
            const InputAction action = kRaw[static_cast<size_t>(m_random.range(0, 3))];
            const int pointer = m_random.range(0, 3);
            const float x = m_random.value();
            const float y = m_random.value();
            play(event(action, {}, x, y, pointer));
            break;
        }
        case Move::Key:
        case Move::KeyHold: {
            const char* key = kKeys[static_cast<size_t>(m_random.range(0, static_cast<int>(kKeys.size())))];
            if (move == Move::Key) {
                play(event(InputAction::Key, key));
            } else {
                // An even choice that ignores what is down, so a key may go down twice or up
                // without a down.
                play(event(m_random.value() < 0.5f ? InputAction::KeyDown : InputAction::KeyUp, key));
            }
            break;
        }
        case Move::Pause:
            if (!pauseControl.empty()) play(event(InputAction::Tap, pauseControl));
            break;
        case Move::Background:
            play(event(InputAction::Background));
            // Presses are forgotten without a release being played, so the app goes away with
            // fingers still down.
            m_releases.clear();
            m_held.clear();
            m_foregroundAt = now + m_random.range(0.1f, 3.0f);
            break;
    }
}

// With 20 s between reloads the text appears once more than 80 s have passed since the last one.
// Before the first frame there is nothing to judge.
std::string Monkey::stall() const {
    if (m_nextReload == 0) return {};
    const double quiet = m_engine.time().realTime - m_lastReload;
    if (quiet <= reloadSeconds + kLongestWait) return {};
    return "no scene reload in the last " + std::to_string(static_cast<int>(quiet)) + " s: the input stopped";
}

std::string Monkey::growth() const {
    if (m_samples.size() < 2) return {};
    const Sample& last = m_samples.back();
    // The start-up load also runs one-off work (first ad loads): compare reloads with reloads
    // when there are two of them.
    auto from = m_samples.size() >= 3 ? m_samples.begin() + 1 : m_samples.begin();
    // The search always ends on a sample, at the latest on the last one itself; that case means
    // the scene was sampled only once in the range and there is nothing to compare. For scenes A,
    // B, A, B it compares the second sample with the fourth.
    auto first = std::find_if(from, m_samples.end(), [&](const Sample& s) { return s.scene == last.scene; });
    if (&*first == &last) return {};
    const EngineCounts& a = first->counts;
    const EngineCounts& b = last.counts;
    std::string out;
    auto check = [&](const char* what, int64_t before, int64_t after, int64_t allowed) {
        if (after - before <= allowed) return;
        out += std::string(out.empty() ? "" : "; ") + what + " grew from " + std::to_string(before) + " to " +
               std::to_string(after);
    };
    // Growth equal to the allowance still passes: 1000 objects allow 4 + 10, so 1014 is fine and
    // 1015 is reported.
    check("objects", a.objects, b.objects, 4 + a.objects / 100);
    check("components", a.components, b.components, 8 + a.components / 100);
    check("scheduled calls", a.scheduledCalls, b.scheduledCalls, 4);
    check("routines", a.routines, b.routines, 4);
    // Starting from 204800 kB (200 MB), the allowance is 32768 + 51200 = 83968 kB, or 82 MB.
    check("memory (kB)", a.residentKb, b.residentKb, 32 * 1024 + a.residentKb / 4);
    return out;
}

}  // namespace br
