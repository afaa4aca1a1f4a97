#include "backends/input/InputRouter.h"

#include "backends/gl/ui/AdOverlay.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/ui/UiSystem.h"

namespace br {

namespace {
// A screen point no control covers.
constexpr Vector2 kNowhere{-1e6f, -1e6f};
}  // namespace

void InputRouter::keyDown(int key) {
    // Back on a full-screen ad leaves it, as a phone's back button does.
    if (key == Keys::Escape && AdOverlay::coversScreen(AdsSdk::find(m_engine))) {
        AdsSdk::find(m_engine)->closeFullScreenAd();
        return;
    }
    m_bindings.keyDown(m_engine, key);
}

void InputRouter::keyUp(int key) {
    m_bindings.keyUp(m_engine, key);
}

void InputRouter::pointerDown(int id, const Vector2& p) {
    // A press whose release was lost: an ad's is simply dropped; the UI ends a control's press
    // itself, without a click, when the same pointer goes down again.
    m_swallowed.erase(id);
    m_down.erase(id);
    UiSystem* ui = UiSystem::of(m_engine);
    if (!ui) return;
    if (AdOverlay::pointerDown(AdsSdk::find(m_engine), p, ui->screenSize())) {
        m_swallowed[id] = true;
        return;
    }
    m_down[id] = p;
    ui->pointerDown(id, p);
}

void InputRouter::pointerMove(int id, const Vector2& p) {
    if (m_swallowed.contains(id)) return;
    auto it = m_down.find(id);
    if (it == m_down.end()) return;
    it->second = p;
    if (UiSystem* ui = UiSystem::of(m_engine)) ui->pointerMove(id, p);
}

void InputRouter::pointerUp(int id, const Vector2& p) {
    if (m_swallowed.erase(id)) return;
    if (!m_down.erase(id)) return;
    if (UiSystem* ui = UiSystem::of(m_engine)) ui->pointerUp(id, p);
}

void InputRouter::pointerCancel(int id) {
    if (m_swallowed.erase(id)) return;
    auto it = m_down.find(id);
    if (it == m_down.end()) return;
    m_down.erase(it);
    // A new press far off the screen ends the old one where it was last seen, without a click
    // (the player let go somewhere else), and itself lands on nothing.
    if (UiSystem* ui = UiSystem::of(m_engine)) ui->pointerDown(id, kNowhere);
}

void InputRouter::releaseAll() {
    m_bindings.releaseAll(m_engine);
    // Every control held gets its release where its pointer was last seen, without a click.
    if (UiSystem* ui = UiSystem::of(m_engine)) ui->releaseAllPointers();
    m_swallowed.clear();
    m_down.clear();
}

}  // namespace br
