/*
 * Turns the active UI elements into canvas draws once a frame: render() sorts them, emits
 * rectangles and pies between m_canvas.begin() and m_canvas.end(), then puts the toast and the ads
 * on top. Geometry is worked out in framebuffer pixels, while text() takes screen units and
 * converts them itself. Textures for sprites, button faces and texts are made the first time a
 * draw needs them; faces and texts are aged at the end of render(), sprites stay. init() has to
 * succeed before the first render(), and after contextLost() initCanvas() has to do so before the
 * next.
 */
#include "backends/gl/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "backends/gl/ui/AdOverlay.h"
#include "backends/gl/ui/ButtonFace.h"
#include "backends/gl/ui/UiViewport.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/SceneWalk.h"
#include "platform/ui/Button.h"
#include "platform/ui/FilledImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {

// Scales the brightness only; alpha stays, so a pressed translucent button is darker but no more
// see-through.
Color scaled(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The element's corners in framebuffer pixels.
std::array<Vector2, 4> pixelCorners(const UiElement& e, const UiViewport& vp) {
    // render() relies on the corner order: 0 to 3 runs along the element's width, 0 to 1 up its
    // height, and 0 and 2 are opposite.
    std::array<Vector2, 4> c = e.screenCorners();
    for (Vector2& p : c)
        p = vp.toPixels(p);
    return c;
}

float cornerRadius(const UiElement& e, float scale) {
    const Vector2 s = e.size();
    return std::min({12.0f, s.x * 0.2f, s.y * 0.2f}) * scale;
}

}  // namespace

void UiRenderer::drawButtonFace(const Vector2& centre, const Vector2& half, const Color& c, float r, float s,
                                bool pressed) {
    const Vector2 drop{0, -3 * s};
    // The same three rectangles as a turned button below, painted once into a picture; the
    // picture sits on whole pixels, so it is kept for the button's place within its pixel.
    const Vector2 anchor = glm::floor(centre);
    // Quarter-pixel steps bound how many pictures a sliding button can cause: a centre at x =
    // 100.6 gives anchor 100 and at.x = round(2.4) / 4 = 0.5. The anchor stays out of the key, so
    // equal buttons elsewhere on the screen share one picture.
    const Vector2 at = glm::round((centre - anchor) * 4.0f) / 4.0f;
    std::vector<ButtonFace::Layer> layers;
    if (pressed) {
        layers.push_back({at + drop * 0.5f, half, r, 0, scaled(c, 0.7f)});
        layers.push_back({at + drop * 0.5f, half, r, 2 * s, {1, 1, 1, 0.35f * c.a}});
    } else {
        layers.push_back({at + drop, half, r, 0, {0, 0, 0, 0.3f * c.a}});
        layers.push_back({at, half, r, 0, c});
        // The highlight lies within the upper half of the face: with half.y = 20 it is centred 10
        // above the middle and 9 to each side, so it covers 1 to 19.
        layers.push_back({at + Vector2{0, half.y * 0.5f}, {half.x - r * 0.5f, half.y * 0.45f}, r, 0,
                          {1, 1, 1, 0.12f * c.a}});
    }
    // Each layer adds its ten numbers, so everything handed to paint() is in the key. A property
    // added to the layers must be added here too, or buttons differing only in it would share a
    // picture.
    std::vector<float> key;
    for (const ButtonFace::Layer& l : layers)
        key.insert(key.end(), {l.centre.x, l.centre.y, l.half.x, l.half.y, l.radius, l.outline, l.color.r,
                               l.color.g, l.color.b, l.color.a});
    auto it = m_faces.find(key);
    if (it == m_faces.end()) {
        Face face;
        const Pixmap picture = ButtonFace::paint(layers, face.origin);
        face.texture = std::make_unique<GlTexture>(picture, false, false);
        it = m_faces.emplace(std::move(key), std::move(face)).first;
    }
    // Stamped on a hit as well as on a new face; without it a button in constant use would lose
    // its picture at the end of render().
    it->second.lastUsed = m_frame;
    const GlTexture& t = *it->second.texture;
    const Vector2 size{static_cast<float>(t.width()), static_cast<float>(t.height())};
    // Drawn in plain white because the colours and alpha are already painted into the picture; a
    // tint here would apply them twice.
    m_canvas.rect(anchor + it->second.origin + size * 0.5f, size * 0.5f, 0, {1, 1, 1, 1}, 0, 0, &t);
}

bool UiRenderer::init(std::string fontBytes, std::string& error) {
    if (!m_canvas.init(error)) return false;
    // The result is left aside on purpose: a missing font costs only the texts, while a failed
    // canvas fails init().
    m_text.init(std::move(fontBytes));
    return true;
}

// Textures are abandoned before their map is cleared, so that destroying them makes no GL call for
// objects of the lost context. The emptied maps then make sprite() and drawButtonFace() build
// their textures anew.
void UiRenderer::contextLost() {
    m_canvas.contextLost();
    m_text.contextLost();
    for (auto& [shape, texture] : m_sprites)
        texture->abandon();
    m_sprites.clear();
    for (auto& [key, face] : m_faces)
        face.texture->abandon();
    m_faces.clear();
}

bool UiRenderer::initCanvas(std::string& error) {
    return m_canvas.init(error);
}

// Stored by shape, not by name, so names that map to the same shape share one texture. The pointer
// stays good until contextLost(), as sprites are not aged.
const GlTexture* UiRenderer::sprite(const std::string& name) {
    const SpriteShape shape = SpriteFactory::shapeFor(name);
    auto it = m_sprites.find(shape);
    if (it != m_sprites.end()) return it->second.get();
    return m_sprites.emplace(shape, std::make_unique<GlTexture>(SpriteFactory::make(shape), false, true))
        .first->second.get();
}

// Centre and size are in screen units. Alignment 0 puts the text at the box's left edge, 2 at its
// right, anything else in the middle.
void UiRenderer::text(const std::string& s, int fontUnits, const Color& colour, const Vector2& centre,
                      const Vector2& size, int alignment, const UiViewport& vp) {
    if (s.empty() || colour.a <= 0.001f) return;
    int px = std::max(6, static_cast<int>(std::lround(static_cast<float>(fontUnits) * vp.scale())));
    const float boxW = size.x * vp.scale();
    // A text fits its box on one line, made up to a third smaller if it must; only what still
    // does not fit (a paragraph) wraps inside its rectangle.
    const int wide = m_text.measure(s, px);
    if (wide > static_cast<int>(boxW) && wide > 0) {
        const int fitted = static_cast<int>(static_cast<float>(px) * boxW / static_cast<float>(wide));
        // In a box of 200 pixels, a text 240 wide at size 30 is drawn at 30 * 200 / 240 = 25. One
        // 400 wide would need 15, but two thirds of the size, 20, is the floor, so it goes on to
        // wrap.
        px = std::max({6, fitted, px * 2 / 3});
    }
    int wrap = 0;
    // Measured again at the new size. One pixel of slack keeps rounding from wrapping a text that
    // was just fitted, and a box no wider than the font size is not wrapped at all.
    if (m_text.measure(s, px) > static_cast<int>(boxW) + 1 && boxW > px) {
        wrap = static_cast<int>(boxW);
        // The shadow pass has at most 0.45 of the text's alpha, so this test keeps a wrapped label
        // from being listed twice.
        if (colour.a > 0.5f) m_wrapped.push_back(s);
    }
    // A texture from the cache is only borrowed: m_text.endFrame() may drop it in a later frame,
    // so it must not be kept.
    const GlTexture* t = m_text.get(s, px, wrap);
    if (!t) return;
    const Vector2 half{static_cast<float>(t->width()) * 0.5f, static_cast<float>(t->height()) * 0.5f};
    Vector2 c = vp.toPixels(centre);
    if (alignment == 0) c.x = c.x - boxW * 0.5f + half.x;
    if (alignment == 2) c.x = c.x + boxW * 0.5f - half.x;
    // Whole pixels keep the glyphs sharp.
    c = glm::round(c - half) + half;
    m_canvas.rect(c, half, 0, colour, 0, 0, t);
}

void UiRenderer::render(const Engine& engine, const UiViewport& vp, int width, int height) {
    std::vector<UiElement*> elements = activeComponents<UiElement>(engine);
    // The sort has to be stable: elements with equal draw order keep the order they were collected
    // in, so later ones cover earlier ones.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const UiElement* a, const UiElement* b) { return a->drawOrder() < b->drawOrder(); });
    const float s = vp.scale();
    m_wrapped.clear();
    m_canvas.begin(width, height);
    for (UiElement* e : elements) {
        const std::array<Vector2, 4> corners = pixelCorners(*e, vp);
        const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
        const Vector2 across = corners[3] - corners[0], up = corners[1] - corners[0];
        const Vector2 half{glm::length(across) * 0.5f, glm::length(up) * 0.5f};
        const float angle = std::atan2(across.y, across.x);
        const Vector3 scale3 = e->transform().lossyScale();
        // Left in units because text() applies the viewport scale itself; abs() keeps a mirrored
        // element's box positive.
        const Vector2 unitsSize = e->size() * Vector2{std::abs(scale3.x), std::abs(scale3.y)};
        // The first type that matches decides how an element is drawn, so the order of these casts
        // matters for types that derive from one another.
        if (auto* b = dynamic_cast<Button*>(e)) {
            Color c = b->color();
            // Disabled colours are pulled towards grey: a channel of 1 becomes 0.8 and one of 0
            // becomes 0.2, with alpha at 60%.
            if (!b->interactable()) c = {c.r * 0.6f + 0.2f, c.g * 0.6f + 0.2f, c.b * 0.6f + 0.2f, c.a * 0.6f};
            const float r = cornerRadius(*e, s);
            const Vector2 drop{0, -3 * s};
            // The cached picture is painted upright, so only an unturned button can use it; others
            // are built from rectangles each frame.
            if (std::abs(angle) < 1e-4f) {
                drawButtonFace(centre, half, c, r, s, b->pressed());
            } else if (b->pressed()) {
                // Pressed: pushed down onto its shadow, darker.
                m_canvas.rect(centre + drop * 0.5f, half, angle, scaled(c, 0.7f), r);
                m_canvas.rect(centre + drop * 0.5f, half, angle, {1, 1, 1, 0.35f * c.a}, r, 2 * s);
            } else {
                m_canvas.rect(centre + drop, half, angle, {0, 0, 0, 0.3f * c.a}, r);
                m_canvas.rect(centre, half, angle, c, r);
                m_canvas.rect(centre + Vector2{0, half.y * 0.5f}, {half.x - r * 0.5f, half.y * 0.45f}, angle,
                              {1, 1, 1, 0.12f * c.a}, r);
            }
        } else if (auto* f = dynamic_cast<FilledImage*>(e)) {
            const GlTexture* tex = f->spriteName().empty() ? nullptr : sprite(f->spriteName());
            const float k = f->fillAmount();
            switch (f->fillMethod()) {
                case FillMethod::Horizontal: {
                    const Vector2 dir = across / std::max(glm::length(across), 1e-4f);
                    // The left edge stays put while the fill grows: with half.x = 100 and k = 0.25
                    // the centre is 25 from the left and the half width 25, covering 0 to 50 of
                    // 200. The texture range ends at k too, so the picture is uncovered rather
                    // than squeezed.
                    const Vector2 c = corners[0] + dir * (half.x * k) + up * 0.5f;
                    m_canvas.rect(c, {half.x * k, half.y}, angle, f->color(), 3 * s, 0, tex, {0, 1}, {k, 0});
                    break;
                }
                case FillMethod::Vertical: {
                    const Vector2 dir = up / std::max(glm::length(up), 1e-4f);
                    const Vector2 c = corners[0] + across * 0.5f + dir * (half.y * k);
                    // v is 1 at the bottom, so k = 0.25 shows v from 1 to 0.75, the picture's
                    // lowest quarter.
                    m_canvas.rect(c, {half.x, half.y * k}, angle, f->color(), 3 * s, 0, tex, {0, 1},
                                  {1, 1 - k});
                    break;
                }
                case FillMethod::Radial:
                    m_canvas.pie(corners, k, f->color(), tex);
                    break;
            }
        } else if (auto* img = dynamic_cast<Image*>(e)) {
            if (img->spriteName().empty())
                m_canvas.rect(centre, half, angle, img->color(), cornerRadius(*e, s) * 0.6f);
            else
                m_canvas.rect(centre, half, angle, img->color(), 0, 0, sprite(img->spriteName()));
        } else if (auto* t = dynamic_cast<UiText*>(e)) {
            const int align = t->alignment() == TextAlignment::Left    ? 0
                              : t->alignment() == TextAlignment::Right ? 2
                                                                       : 1;
            const int fontUnits =
                static_cast<int>(std::lround(static_cast<float>(t->fontSize()) * std::abs(scale3.y)));
            // A soft shadow keeps labels readable over the 3D view.
            const Vector2 at = e->screenCenter();
            // The same string, font size and box as the real text below, so both passes draw one
            // cached texture in different colours.
            text(t->text(), fontUnits, {0, 0, 0, 0.45f * t->color().a}, at + Vector2{1.5f, -1.5f}, unitsSize,
                 align, vp);
            text(t->text(), fontUnits, t->color(), at, unitsSize, align, vp);
        } else if (auto* sl = dynamic_cast<Slider*>(e)) {
            const float k = sl->normalizedValue();
            m_canvas.rect(centre, half, angle, {0, 0, 0, 0.5f}, half.y);
            const Vector2 dir = across / std::max(glm::length(across), 1e-4f);
            const Vector2 inset{2 * s, 2 * s};
            // Scaled inside the 2-unit inset: at scale 1 with half.x = 100 and k = 0.5 the half
            // width is 49 and the centre 51, so the bar spans 2 to 100.
            const Vector2 fillHalf{std::max(0.0f, (half.x - inset.x) * k), half.y - inset.y};
            if (k > 0)
                m_canvas.rect(corners[0] + up * 0.5f + dir * (inset.x + fillHalf.x), fillHalf, angle,
                              {0.3f, 0.85f, 0.4f, 1}, fillHalf.y);
            if (sl->interactable())
                m_canvas.rect(corners[0] + up * 0.5f + dir * (half.x * 2 * k), {half.y * 1.4f, half.y * 1.4f},
                              0, {1, 1, 1, 1}, half.y * 1.4f);
        } else if (auto* tg = dynamic_cast<Toggle*>(e)) {
            m_canvas.rect(centre, half, angle, {0.1f, 0.12f, 0.16f, 0.85f}, cornerRadius(*e, s));
            m_canvas.rect(centre, half, angle, {1, 1, 1, 0.8f}, cornerRadius(*e, s), 2 * s);
            // A toggle that has its own checkmark gets no mark here.
            if (tg->isOn() && !tg->checkmark())
                m_canvas.rect(centre, half * 0.6f, angle, {0.3f, 0.85f, 0.4f, 1}, cornerRadius(*e, s) * 0.6f);
        } else if (auto* j = dynamic_cast<OnScreenJoystick*>(e)) {
            const float r = std::min(half.x, half.y);
            m_canvas.rect(centre, {r, r}, 0, {1, 1, 1, 0.18f}, r);
            m_canvas.rect(centre, {r, r}, 0, {1, 1, 1, 0.6f}, r, 3 * s);
            const Vector2 knob = vp.toPixels(j->knobPosition());
            const float kr = r * 0.42f;
            m_canvas.rect(knob, {kr, kr}, 0, j->held() ? Color{1, 1, 1, 0.95f} : Color{1, 1, 1, 0.75f}, kr);
        }
    }
    if (UiSystem* ui = UiSystem::of(engine)) {
        const Toast& toast = ui->toast();
        if (toast.visible()) {
            const int px = static_cast<int>(std::lround(24 * s));
            // 20 units of padding on each side of the text. The whole width goes to text() as the
            // box, divided by s since it expects units, so the message has room to stay on one
            // line.
            const float w = static_cast<float>(m_text.measure(toast.text(), px)) + 40 * s;
            const Vector2 c = vp.toPixels(toast.position());
            m_canvas.rect(c, {w * 0.5f, 26 * s}, 0, {0.05f, 0.05f, 0.05f, 0.85f}, 26 * s);
            text(toast.text(), 24, {1, 1, 1, 1}, toast.position(), {w / s, 52}, 1, vp);
        }
    }
    AdOverlay::draw(AdsSdk::find(engine), m_canvas, m_text, vp);
    m_canvas.end();
    m_text.endFrame();
    ++m_frame;
    // Runs after the counter moved on: a face last drawn in frame 100 is dropped at the end of
    // frame 130, when 131 - 100 exceeds 30.
    std::erase_if(m_faces, [this](const auto& kv) { return m_frame - kv.second.lastUsed > kKeepFaceFrames; });
}

}  // namespace br
