/*
 * Paints the ads the SDK reports as showing, as panels on the 2D canvas, and decides whether a
 * press belongs to one. No state is kept here: banners, countdown and close button are read from
 * the SDK on each call. Layout is in canvas units with the origin at the bottom left and y up, and
 * the viewport turns it into pixels only when drawing. Drawing and hit testing take their
 * rectangles from the same functions, so a change to one of these moves both the picture and its
 * touch area.
 */
#include "backends/gl/ui/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "backends/gl/ui/Canvas2D.h"
#include "backends/gl/ui/TextCache.h"
#include "backends/gl/ui/UiViewport.h"
#include "platform/ads/AdsSdk.h"

namespace br {

namespace {

// Size in canvas units. A height of zero or less counts as 50 dp, and a width of zero or less
// means the whole screen's width, set after scaling because `screen` is already in units.
Vector2 dpSize(const BannerState& b, const Vector2& screen) {
    Vector2 dp{static_cast<float>(b.widthDp), static_cast<float>(b.heightDp)};
    if (dp.y <= 0) dp.y = 50;
    Vector2 units = dp * AdOverlay::kUnitsPerDp;
    if (b.widthDp <= 0) units.x = screen.x;
    return units;
}

void label(Canvas2D& canvas, TextCache& text, const UiViewport& vp, const std::string& s,
           const Vector2& centreUnits, float sizeUnits, const Color& colour, float maxWidthUnits = 1e9f) {
    int px = std::max(6, static_cast<int>(std::lround(sizeUnits * vp.scale())));
    // Shrink to fit the space it has.
    const float maxPx = maxWidthUnits * vp.scale();
    // Measures again at each smaller size and stops at 6 pixels, so a very long text can still be
    // wider than its space.
    while (px > 6 && static_cast<float>(text.measure(s, px)) > maxPx)
        --px;
    if (const GlTexture* t = text.get(s, px)) {
        const Vector2 c = vp.toPixels(centreUnits);
        canvas.rect(glm::round(c),
                    Vector2{static_cast<float>(t->width()), static_cast<float>(t->height())} * 0.5f, 0,
                    colour, 0, 0, t);
    }
}

void badge(Canvas2D& canvas, TextCache& text, const UiViewport& vp, const Vector2& topLeft, float scale) {
    const Vector2 size{40 * scale, 24 * scale};
    // The centre is half a height below the top edge, as y points up.
    const Vector2 c = topLeft + Vector2{size.x / 2, -size.y / 2};
    canvas.rect(vp.toPixels(c), size * 0.5f * vp.scale(), 0, {0.98f, 0.78f, 0.1f, 1}, 4 * vp.scale());
    label(canvas, text, vp, "Ad", c, 16 * scale, {0.1f, 0.1f, 0.1f, 1});
}

void panel(Canvas2D& canvas, TextCache& text, const UiViewport& vp, const UiRect& r, const char* headline,
           const char* line) {
    const float s = vp.scale();
    canvas.rect(vp.toPixels(r.centre), r.size * 0.5f * s, 0, {0.1f, 0.16f, 0.3f, 0.96f}, 8 * s);
    // The last argument is an outline width, so this pass draws only a border over the fill.
    canvas.rect(vp.toPixels(r.centre), r.size * 0.5f * s, 0, {0.98f, 0.78f, 0.1f, 1}, 8 * s, 2 * s);
    // Lettering follows the panel's height within limits: 50 units gives 0.625, and from 128 up it
    // stays at 1.6. The badge stops growing at 1.
    const float k = std::clamp(r.size.y / 80.0f, 0.6f, 1.6f);
    badge(canvas, text, vp, r.centre + Vector2{-r.size.x / 2 + 6, r.size.y / 2 - 6}, std::min(k, 1.0f));
    if (r.size.y >= 110) {
        label(canvas, text, vp, headline, r.centre + Vector2{0, r.size.y * 0.12f}, 22 * k, {1, 1, 1, 1},
              r.size.x - 24);
        label(canvas, text, vp, line, r.centre - Vector2{0, r.size.y * 0.12f}, 14 * k,
              {0.8f, 0.85f, 0.95f, 1}, r.size.x - 24);
    } else {
        // Beside the badge, in what is left of the strip.
        const float left = 40 * std::min(k, 1.0f) + 12;
        label(canvas, text, vp, headline, r.centre + Vector2{left / 2, 0}, std::min(20.0f, r.size.y * 0.34f),
              {1, 1, 1, 1}, r.size.x - left - 10);
    }
}

}  // namespace

// Keeps the banner flush with the edges its position names.
UiRect AdOverlay::bannerRect(const BannerState& b, const Vector2& screen) {
    const Vector2 size = dpSize(b, screen);
    const Vector2 h = size * 0.5f;
    Vector2 c;
    switch (b.position) {
        case AdPosition::Top:
            c = {screen.x / 2, screen.y - h.y};
            break;
        case AdPosition::Bottom:
            c = {screen.x / 2, h.y};
            break;
        case AdPosition::TopLeft:
            c = {h.x, screen.y - h.y};
            break;
        case AdPosition::TopRight:
            c = {screen.x - h.x, screen.y - h.y};
            break;
        case AdPosition::BottomLeft:
            c = {h.x, h.y};
            break;
        case AdPosition::BottomRight:
            c = {screen.x - h.x, h.y};
            break;
        case AdPosition::Center:
            c = screen * 0.5f;
            break;
    }
    return {c, size};
}

// The button spans 38 to 102 units in from the top and right edges.
UiRect AdOverlay::closeButtonRect(const Vector2& screen) {
    return {{screen.x - 70, screen.y - 70}, {64, 64}};
}

// Without an SDK nothing covers the screen.
bool AdOverlay::coversScreen(const AdsSdk* sdk) {
    return sdk && sdk->fullScreenAd().has_value();
}

// Banners go first so that a full-screen ad paints over them.
void AdOverlay::draw(const AdsSdk* sdk, Canvas2D& canvas, TextCache& text, const UiViewport& vp) {
    if (!sdk) return;
    const Vector2 screen = vp.canvas();
    for (const BannerState& b : sdk->visibleBanners())
        panel(canvas, text, vp, bannerRect(b, screen), "Busride: new routes every week", "Tap to see more");
    const auto& full = sdk->fullScreenAd();
    if (!full) return;
    const float s = vp.scale();
    // Four pixels extra on each side keep rounding from leaving a strip of the game visible at the
    // edges.
    canvas.rect(vp.toPixels(screen * 0.5f), screen * 0.5f * s + Vector2{4, 4}, 0,
                {0.02f, 0.03f, 0.06f, 0.97f});
    const UiRect card{screen * 0.5f, {screen.x * 0.72f, screen.y * 0.62f}};
    const char* headline = full->format == FullScreenFormat::Rewarded  ? "Watch to earn your reward"
                           : full->format == FullScreenFormat::AppOpen ? "Welcome back to Busride"
                                                                       : "Drive further in Busride";
    panel(canvas, text, vp, card, headline, "A house ad of this game");
    char line[96];
    const double left = full->countdownSeconds();
    // Rounding up shows 1 until the time is out, even with 0.2 seconds left. Once the reward is
    // earned the format takes no number, and snprintf ignores the extra argument.
    if (full->format == FullScreenFormat::Rewarded)
        std::snprintf(line, sizeof line, full->rewardEarned ? "Reward earned" : "Reward in %d s",
                      static_cast<int>(std::ceil(left)));
    else if (left > 0)
        std::snprintf(line, sizeof line, "Closes in %d s", static_cast<int>(std::ceil(left)));
    else
        std::snprintf(line, sizeof line, "%s", full->closeButtonVisible ? "Close the ad to continue" : "");
    label(canvas, text, vp, line, {screen.x / 2, card.centre.y - card.size.y / 2 + 40}, 20,
          {1, 0.85f, 0.3f, 1});
    badge(canvas, text, vp, {24, screen.y - 20}, 1.4f);
    if (full->closeButtonVisible) {
        const UiRect c = closeButtonRect(screen);
        // A corner radius of half the width turns the square into a disc.
        canvas.rect(vp.toPixels(c.centre), c.size * 0.5f * s, 0, {1, 1, 1, 0.95f}, c.size.x * 0.5f * s);
        label(canvas, text, vp, "X", c.centre, 30, {0.1f, 0.1f, 0.1f, 1});
    }
}

// True means an ad took the press. `point` has to be in canvas units, like the rectangles it is
// tested against.
bool AdOverlay::pointerDown(AdsSdk* sdk, const Vector2& point, const Vector2& screen) {
    if (!sdk) return false;
    if (const auto& full = sdk->fullScreenAd()) {
        if (full->closeButtonVisible && closeButtonRect(screen).contains(point)) sdk->tapCloseButton();
        // A full-screen ad takes every press, also those that miss the close button or come before
        // it shows, so none reaches a banner beneath.
        return true;
    }
    for (const BannerState& b : sdk->visibleBanners())
        if (bannerRect(b, screen).contains(point)) return true;
    return false;
}

}  // namespace br
