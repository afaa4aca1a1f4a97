#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "backends/gl/ui/AdOverlay.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/render/SceneWalk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "support/DrawnRect.h"

namespace br::test {

/// A screen the layout tests try every scene on: its size in pixels and the edges a phone keeps
/// clear of controls.
struct ScreenCase {
    const char* name;
    int width, height;
    SafeInsets insetPixels;
};

/// The shapes every screen must fit: 16:9, a 20:9 phone, 21:9 with a notch and a gesture bar,
/// and 4:3.
inline const std::array<ScreenCase, 4> kScreenShapes{{
    {"1280x720", 1280, 720, {}},
    {"2400x1080", 2400, 1080, {}},
    {"2560x1080-inset", 2560, 1080, {130, 0, 90, 50}},
    {"1024x768", 1024, 768, {}},
}};

/// A name made of letters, digits and underscores, for test names.
inline std::string testName(std::string n) {
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

inline bool isControl(const UiElement& e) {
    return dynamic_cast<const Button*>(&e) || dynamic_cast<const OnScreenJoystick*>(&e) ||
           (dynamic_cast<const Slider*>(&e) && static_cast<const Slider&>(e).interactable()) ||
           dynamic_cast<const Toggle*>(&e);
}

inline std::string describe(const UiElement& e, const ScreenRect& r) {
    std::ostringstream out;
    out << '"' << e.object().name() << "\" at (" << r.min.x << ", " << r.min.y << ") size (" << r.size.x
        << ", " << r.size.y << ")";
    return out.str();
}

/// The control an element belongs to: itself, or the nearest control above it (a caption).
inline const UiElement* owningControl(const UiElement* e) {
    for (const SceneObject* o = e ? &e->object() : nullptr; o; o = o->parent())
        for (const UiElement* c : o->getComponents<UiElement>())
            if (isControl(*c)) return c;
    return nullptr;
}

/// What a player can reach at this moment: every control on screen, out of the safe-area inset,
/// clear of every banner and of every other control, and a tap at its centre reaches it. What lies
/// beneath a higher layer (a modal's dim), and a control wholly under another control (a locked
/// level's lock), is hidden on purpose and left out. Texts keep clear of the banners too.
inline void checkControls(Engine& engine, const std::string& moment) {
    SCOPED_TRACE(moment);
    UiSystem& ui = *UiSystem::of(engine);
    ui.layout();
    const ScreenRect screen{{0, 0}, ui.screenSize()};
    const ScreenRect safe = ui.safeRect();
    std::vector<ScreenRect> banners;
    if (const AdsSdk* ads = AdsSdk::find(engine))
        for (const BannerState& banner : ads->visibleBanners()) {
            const UiRect b = AdOverlay::bannerRect(banner, ui.screenSize());
            banners.push_back({b.centre - b.size * 0.5f, b.size});
        }
    struct Reachable {
        const UiElement* control;
        ScreenRect rect;
    };
    std::vector<Reachable> reachable;
    for (const UiElement* e : activeComponents<UiElement>(engine)) {
        const ScreenRect r = drawnRect(*e);
        // Beneath a higher layer (a modal's dim, the loading screen) is out of the player's sight.
        const UiElement* hit = ui.hitTest(e->screenCenter());
        if (hit && hit->drawOrder() > e->drawOrder()) continue;
        if (const auto* text = dynamic_cast<const UiText*>(e); text && !text->text().empty()) {
            for (const ScreenRect& b : banners) {
                EXPECT_FALSE(b.overlaps(r)) << describe(*e, r) << " lies under a banner";
            }
        }
        if (!isControl(*e)) continue;
        const UiElement* owner = owningControl(hit);
        if (owner != e) {
            if (owner && drawnRect(*owner).holds(r)) continue;
            ADD_FAILURE() << "a tap at the centre of " << describe(*e, r) << " reaches "
                          << (hit ? "\"" + hit->object().name() + "\"" : std::string("nothing"));
        }
        EXPECT_TRUE(screen.holds(r)) << describe(*e, r) << " leaves the screen";
        EXPECT_TRUE(safe.holds(r)) << describe(*e, r) << " reaches into the safe-area inset";
        for (const ScreenRect& b : banners) {
            EXPECT_FALSE(b.overlaps(r)) << describe(*e, r) << " lies under a banner";
        }
        reachable.push_back({e, r});
    }
    // A picture of the same layer is either behind a control as a whole (a bar, a card) or
    // clear of it; one half under a control is cut off.
    for (const Image* image : activeComponents<Image>(engine)) {
        if (!image->raycastTarget() || isControl(*image) || image->anchor() == UiAnchor::Stretch) continue;
        const ScreenRect r = drawnRect(*image);
        for (const Reachable& c : reachable) {
            if (image->drawOrder() != c.control->drawOrder() ||
                image->object().isChildOf(c.control->object()) ||
                c.control->object().isChildOf(image->object()))
                continue;
            EXPECT_FALSE(r.overlaps(c.rect) && !r.holds(c.rect))
                << describe(*image, r) << " lies half under " << describe(*c.control, c.rect);
        }
    }
    for (size_t i = 0; i < reachable.size(); ++i)
        for (size_t j = i + 1; j < reachable.size(); ++j) {
            const Reachable &a = reachable[i], &b = reachable[j];
            // A control inside another (a lock's own video button) is part of it.
            if (a.control->object().isChildOf(b.control->object()) ||
                b.control->object().isChildOf(a.control->object()))
                continue;
            EXPECT_FALSE(a.rect.overlaps(b.rect))
                << describe(*a.control, a.rect) << " overlaps " << describe(*b.control, b.rect);
        }
}

}  // namespace br::test
