#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SceneWalk.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiLayout.h"

namespace br {

namespace {

// The component on `object`, or on its nearest parent that has one, taking pointers.
Component* findHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->parent())
        for (Component* c : o->getComponents<Component>())
            if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c)) return c;
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : m_engine(engine), m_toast(engine.time()) {
    engine.setService<UiSystem>(this);
    engine.addBackgroundHandler(this, [this](bool background) {
        if (background) releaseAllPointers();
    });
}

UiSystem::~UiSystem() {
    m_engine.removeBackgroundHandlers(this);
    if (m_engine.service<UiSystem>() == this) m_engine.setService<UiSystem>(nullptr);
}

UiSystem* UiSystem::of(const Engine& engine) {
    return engine.service<UiSystem>();
}

void UiSystem::setScreenSize(const Vector2& size) {
    if (size == m_screenSize) return;
    m_screenSize = size;
    ++m_layoutStamp;
}

void UiSystem::setSafeArea(const SafeInsets& insets) {
    m_safe = {std::max(0.0f, insets.left), std::max(0.0f, insets.top), std::max(0.0f, insets.right),
              std::max(0.0f, insets.bottom)};
    ++m_layoutStamp;
}

ScreenRect UiSystem::safeRect() const {
    const Vector2 lo{m_safe.left, m_safe.bottom};
    const Vector2 size = m_screenSize - lo - Vector2{m_safe.right, m_safe.top};
    return {lo, glm::max(size, Vector2{0, 0})};
}

void UiSystem::layout() {
    const ScreenRect referenceScreen{{0, 0}, UiLayout::kReference};
    const ScreenRect fullScreen{{0, 0}, m_screenSize};
    const ScreenRect safe = safeRect();
    for (UiElement* e : activeComponents<UiElement>(m_engine)) {
        if (e->layoutStamp() == m_layoutStamp) continue;
        // The parent is the nearest element above it; parents are placed before their children.
        const UiElement* parent = nullptr;
        for (SceneObject* o = e->object().parent(); o && !parent; o = o->parent())
            parent = o->getComponent<UiElement>();
        const ScreenRect reference = e->referenceRect();
        ScreenRect parentReference = referenceScreen, parentNow = safe;
        if (parent) {
            parentReference = parent->referenceRect();
            parentNow = parent->laidOutRect();
        }
        UiAnchor anchor = e->anchor();
        if (anchor == UiAnchor::Auto) anchor = UiLayout::infer(reference, parentReference);
        // A backdrop covers the notch too; only controls keep out of it.
        if (!parent && anchor == UiAnchor::Stretch) parentNow = fullScreen;
        e->applyLayout(UiLayout::place(anchor, reference, parentReference, parentNow), m_layoutStamp);
    }
}

Vector2 UiSystem::screenPoint(float xFraction, float yFraction) const {
    return {m_screenSize.x * xFraction, m_screenSize.y * yFraction};
}

UiElement* UiSystem::hitTest(const Vector2& screenPoint) const {
    UiElement* top = nullptr;
    for (UiElement* e : activeComponents<UiElement>(m_engine)) {
        if (!e->raycastTarget() || !e->contains(screenPoint)) continue;
        // Later in hierarchy order draws on top among equal draw orders.
        if (!top || e->drawOrder() >= top->drawOrder()) top = e;
    }
    return top;
}

PointerHandler* UiSystem::liveReceiver(const Press& press) const {
    Component* c = press.handler.get();
    return c && c->isActiveAndEnabled() ? press.receiver : nullptr;
}

void UiSystem::pointerDown(int pointerId, const Vector2& position) {
    layout();
    // A second down without an up (a lost release) ends the earlier press first, where it was
    // last seen and without a click: the player never let go over that control.
    if (auto it = m_presses.find(pointerId); it != m_presses.end()) {
        const Vector2 lastPosition = it->second.lastPosition;
        release(pointerId, lastPosition, false);
    }
    UiElement* element = hitTest(position);
    if (!element) return;
    Component* handler = findHandler(&element->object());
    Press press;
    press.pressPosition = position;
    press.lastPosition = position;
    if (handler) {
        press.handler = handler;
        press.receiver = dynamic_cast<PointerHandler*>(handler);
    }
    m_presses[pointerId] = press;
    if (PointerHandler* r = liveReceiver(press)) r->onPointerDown({pointerId, position, position, {0, 0}});
}

void UiSystem::pointerMove(int pointerId, const Vector2& position) {
    auto it = m_presses.find(pointerId);
    if (it == m_presses.end()) return;
    Press& press = it->second;
    const PointerEvent event{pointerId, position, press.pressPosition, position - press.lastPosition};
    press.lastPosition = position;
    if (PointerHandler* r = liveReceiver(press)) r->onPointerDrag(event);
}

void UiSystem::pointerUp(int pointerId, const Vector2& position) {
    release(pointerId, position, true);
}

void UiSystem::release(int pointerId, const Vector2& position, bool mayClick) {
    auto it = m_presses.find(pointerId);
    if (it == m_presses.end()) return;
    const Press press = it->second;
    m_presses.erase(it);
    const PointerEvent event{pointerId, position, press.pressPosition, position - press.lastPosition};
    PointerHandler* r = liveReceiver(press);
    if (!r) return;
    r->onPointerUp(event);
    // The release handler may have switched things; ask again before the click.
    if (!mayClick || !liveReceiver(press)) return;
    // A click needs the release over the same widget (its icon or its body alike).
    UiElement* over = hitTest(position);
    if (over && findHandler(&over->object()) == press.handler.get()) r->onPointerClick(event);
}

void UiSystem::releaseAllPointers() {
    // A release handler may release other pointers too: look each one up again.
    std::vector<int> pointerIds;
    for (const auto& entry : m_presses)
        pointerIds.push_back(entry.first);
    for (int pointerId : pointerIds) {
        const auto it = m_presses.find(pointerId);
        if (it == m_presses.end()) continue;
        const Vector2 lastPosition = it->second.lastPosition;
        release(pointerId, lastPosition, false);
    }
}

void UiSystem::showToast(std::string text, float seconds, const Vector2& screenPosition) {
    m_toast.show(std::move(text), seconds, screenPosition);
}

}  // namespace br
