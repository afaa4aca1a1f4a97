#pragma once

#include <map>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/VirtualAxes.h"

namespace br {

class Component;
class Engine;
class UiElement;

/// The screen's UI: routes pointers to widgets, holds the virtual axes and the toast. One per
/// engine, created by whoever owns the engine (the backend, or a test); it registers itself as
/// the engine's UiSystem service while it lives, so components reach it with
/// `UiSystem::of(engine())`. A backend feeds it the same pointer calls a phone makes.
///
/// A press goes to the topmost element under the pointer that catches pointers (enabled, on an
/// active object, highest draw order, later in hierarchy order among equals). The handler is the
/// first component taking pointers on that element's object or, failing that, on its nearest
/// parent; an element without one swallows the press (a panel blocks what lies below it). That
/// handler then gets the pointer's drags and release, and a click when the release is over an
/// element that the same handler serves.
class UiSystem {
  public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The UiSystem serving `engine`, or nullptr when none was created.
    static UiSystem* of(const Engine& engine);

    /// Size of the screen in screen units (the backend sets it from the window with
    /// UiLayout::canvasFor: 720 units high, as wide as the screen's shape gives).
    Vector2 screenSize() const { return m_screenSize; }
    void setScreenSize(const Vector2& size);
    /// The edges kept clear of controls (a notch, rounded corners), screen units.
    SafeInsets safeArea() const { return m_safe; }
    void setSafeArea(const SafeInsets& insets);
    /// The part of the screen controls may use: the screen less the safe-area insets.
    ScreenRect safeRect() const;

    /// Places every element active in the hierarchy that the current screen shape has not placed
    /// yet: each keeps its offset from its anchor, on its parent element or, for the elements at
    /// the top, on the safe part of the screen (a stretched one covers the whole screen). Cheap
    /// when nothing changed; the backend runs it before input and before drawing, and a press
    /// runs it too.
    void layout();
    /// A screen point from fractions of the screen (0.5, 0.5 is the middle; 1, 0.5 the middle of the right
    /// edge).
    Vector2 screenPoint(float xFraction, float yFraction) const;

    /// Pointer input, in screen units with the origin at the bottom-left.
    void pointerDown(int pointerId, const Vector2& position);
    void pointerMove(int pointerId, const Vector2& position);
    void pointerUp(int pointerId, const Vector2& position);
    /// Releases every pressed control: each handler gets its pointer's release (no click), so
    /// nothing stays held. Runs by itself when the app goes to the background; a backend calls it
    /// when its window loses the input focus.
    void releaseAllPointers();
    /// Same as releaseAllPointers().
    void cancelPointers() { releaseAllPointers(); }
    /// Pointers held down at the moment.
    size_t pressedPointerCount() const { return m_presses.size(); }

    /// The topmost element under a screen point that catches pointers, or nullptr.
    UiElement* hitTest(const Vector2& screenPoint) const;

    VirtualAxes& axes() { return m_axes; }
    Toast& toast() { return m_toast; }
    /// Shows the toast at a screen point for `seconds` of real time.
    void showToast(std::string text, float seconds, const Vector2& screenPosition);

  private:
    struct Press {
        Ref<Component> handler;
        PointerHandler* receiver = nullptr;
        Vector2 pressPosition{0, 0};
        Vector2 lastPosition{0, 0};
    };

    PointerHandler* liveReceiver(const Press& press) const;
    /// Ends the press of `pointerId` at `position`; a click follows only when `mayClick`.
    void release(int pointerId, const Vector2& position, bool mayClick);

    Engine& m_engine;
    Vector2 m_screenSize{1280, 720};
    SafeInsets m_safe;
    // Names the screen shape and insets the elements are placed for.
    int m_layoutStamp = 0;
    std::map<int, Press> m_presses;
    VirtualAxes m_axes;
    Toast m_toast;
};

}  // namespace br
