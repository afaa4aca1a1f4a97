/*
 * Paints icons, gauges and an app icon from geometric formulas, and chooses which picture suits a
 * sprite's name. shapeFor lower-cases the name and tries it against an ordered word list; make
 * hands the shape to draw, which fills figures one after another on a Canvas and takes the
 * finished picture out. appIcon does the same on a canvas of its own size. Each figure ends in
 * Canvas::fill, so later figures cover or cut earlier ones and the order of calls is part of the
 * picture.
 */
#include "art/SpriteFactory.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace br {

namespace {

// Shapes are described in unit coordinates (0..1, y up) and filled with one pixel of
// anti-aliasing from their signed distance.
class Canvas {
  public:
    explicit Canvas(int size = SpriteFactory::kSize) : m_img(size, size) {}
    // Moves the picture out, so it must be the last use of the canvas.
    Pixmap take() { return std::move(m_img); }

    // Walks the whole canvas for each figure, whatever its size, so the cost grows with pixels
    // times figures. sdf must return the distance to the outline in unit coordinates, negative
    // inside. The canvas is square, so one pixel size serves both axes.
    template <class Sdf>
    void fill(const Color& c, Sdf sdf) {
        const float px = 1.0f / static_cast<float>(m_img.width);
        for (int y = 0; y < m_img.height; ++y)
            for (int x = 0; x < m_img.width; ++x) {
                // Samples at the pixel's centre and turns y over, since rows run from the top: on
                // a 100 pixel canvas row 0 is y = 0.995.
                const Vector2 p{(static_cast<float>(x) + 0.5f) * px, 1 - (static_cast<float>(y) + 0.5f) * px};
                // Coverage is 0.5 on the outline, 1 from half a pixel inside and 0 from half a
                // pixel outside.
                const float cover = Mathf::clamp01(0.5f - sdf(p) / px);
                if (c.a > 0) {
                    m_img.blend(x, y, c, cover);
                } else {
                    // A transparent colour cuts the shape out of what is there.
                    uint8_t* pix = m_img.at(x, y);
                    // Only alpha is scaled and the colour bytes stay; a later blend over alpha 0
                    // gives them no weight, so the old colour does not show through.
                    pix[3] = static_cast<uint8_t>(static_cast<float>(pix[3]) * (1 - cover));
                }
            }
    }
    void circle(Vector2 c, float r, const Color& col) {
        fill(col, [=](Vector2 p) { return glm::length(p - c) - r; });
    }
    // w is the full width of the band and r its middle: r 0.4 with w 0.12 covers radii 0.34 to
    // 0.46.
    void ring(Vector2 c, float r, float w, const Color& col) {
        fill(col, [=](Vector2 p) { return std::abs(glm::length(p - c) - r) - w / 2; });
    }
    void rect(Vector2 lo, Vector2 hi, float radius, const Color& col) {
        const Vector2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
        fill(col, [=](Vector2 p) {
            // Shrinks the box by the radius, and the next line grows it back, so corners round off
            // while the sides stay at lo and hi. This needs a radius of at most half the shorter
            // side.
            const Vector2 q = glm::abs(p - c) - h + Vector2{radius, radius};
            // Outside the shrunken box, the length of the positive part is the distance to its
            // nearest side or corner; inside, that part is zero and the larger, negative component
            // is the distance to the nearest side.
            return glm::length(glm::max(q, Vector2{0, 0})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        });
    }
    void line(Vector2 a, Vector2 b, float w, const Color& col) {
        fill(col, [=](Vector2 p) {
            const Vector2 pa = p - a, ba = b - a;
            // Clamping t to the segment gives round ends that reach w / 2 past a and b. The two
            // points must differ, or this divides zero by zero.
            const float t = Mathf::clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
            return glm::length(pa - ba * t) - w / 2;
        });
    }
    // Takes the corners in either direction round the outline and closes it from the last back to
    // the first. Neighbouring corners must differ, for the same reason as the ends of a line.
    void polygon(std::vector<Vector2> pts, const Color& col) {
        fill(col, [pts = std::move(pts)](Vector2 p) {
            float d = 1e9f;
            bool inside = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Vector2 a = pts[j], b = pts[i];
                const Vector2 pa = p - a, ba = b - a;
                const float t = Mathf::clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
                d = std::min(d, glm::length(pa - ba * t));
                // Counts the edges crossed by a ray going right from p; an odd count means inside.
                // The first test passes only if the edge's ends lie on different sides of p.y, so
                // a level edge is skipped before a.y - b.y could divide by zero.
                if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
                    inside = !inside;
            }
            return inside ? -d : d;
        });
    }

  private:
    Pixmap m_img;
};

const Color kWhite{1, 1, 1, 1};
const Color kDark{0.12f, 0.13f, 0.15f, 1};

void arrow(Canvas& c, float angleDeg) {
    const float a = angleDeg * Mathf::kDeg2Rad;
    // Turns a corner counter-clockwise about the middle of the canvas: at 90 degrees the tip
    // (0.85, 0.5) goes to (0.5, 0.85), pointing up.
    auto rot = [&](Vector2 v) {
        v -= Vector2{0.5f, 0.5f};
        return Vector2{v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)} +
               Vector2{0.5f, 0.5f};
    };
    // Pointing right at angle 0.
    c.polygon({rot({0.18f, 0.4f}), rot({0.52f, 0.4f}), rot({0.52f, 0.22f}), rot({0.85f, 0.5f}),
               rot({0.52f, 0.78f}), rot({0.52f, 0.6f}), rot({0.18f, 0.6f})},
              kWhite);
}

// Paints back to front on an empty canvas. There is no default case, so a value without a case
// gives a fully transparent picture.
Pixmap draw(SpriteShape s) {
    Canvas c;
    const Vector2 mid{0.5f, 0.5f};
    switch (s) {
        case SpriteShape::Plain:
            c.rect({0.02f, 0.02f}, {0.98f, 0.98f}, 0.12f, kWhite);
            break;
        case SpriteShape::SteeringWheel: {
            c.ring(mid, 0.4f, 0.12f, {0.1f, 0.1f, 0.11f, 1});
            c.ring(mid, 0.4f, 0.04f, {0.3f, 0.3f, 0.32f, 1});
            // Spokes at the top, lower left and lower right; they end at 0.38, inside the rim's
            // band of 0.34 to 0.46, so no gap shows.
            for (float ang : {90.0f, 210.0f, 330.0f}) {
                const float r = ang * Mathf::kDeg2Rad;
                c.line(mid, mid + Vector2{std::cos(r), std::sin(r)} * 0.38f, 0.09f, {0.15f, 0.15f, 0.17f, 1});
            }
            c.circle(mid, 0.13f, {0.2f, 0.2f, 0.22f, 1});
            c.circle(mid, 0.06f, {0.85f, 0.2f, 0.15f, 1});
            // The mark at the top of the rim is the one part without threefold symmetry; without
            // it a wheel turned by 120 degrees would look unturned.
            c.rect({0.46f, 0.86f}, {0.54f, 0.94f}, 0.02f, {0.95f, 0.8f, 0.2f, 1});
            break;
        }
        case SpriteShape::ArrowLeft:
            arrow(c, 180);
            break;
        case SpriteShape::ArrowRight:
            arrow(c, 0);
            break;
        case SpriteShape::ArrowUp:
            arrow(c, 90);
            break;
        case SpriteShape::ArrowDown:
            arrow(c, 270);
            break;
        case SpriteShape::Pedal:
            c.rect({0.28f, 0.1f}, {0.72f, 0.9f}, 0.08f, {0.2f, 0.2f, 0.22f, 1});
            for (int i = 0; i < 5; ++i)
                c.rect({0.33f, 0.18f + 0.14f * static_cast<float>(i)},
                       {0.67f, 0.24f + 0.14f * static_cast<float>(i)}, 0.02f, {0.55f, 0.55f, 0.58f, 1});
            break;
        case SpriteShape::Brake:
            c.rect({0.18f, 0.22f}, {0.82f, 0.78f}, 0.08f, {0.2f, 0.2f, 0.22f, 1});
            for (int i = 0; i < 4; ++i)
                c.rect({0.22f + 0.15f * static_cast<float>(i), 0.28f},
                       {0.3f + 0.15f * static_cast<float>(i), 0.72f}, 0.02f, {0.55f, 0.55f, 0.58f, 1});
            break;
        case SpriteShape::Reverse:
            c.ring(mid, 0.28f, 0.1f, kWhite);
            // Opens the lower right quarter of the ring. The cut has to come before the arrow
            // head, which lies partly in the same area.
            c.rect({0.5f, 0.1f}, {0.95f, 0.5f}, 0, {0, 0, 0, 0});
            c.polygon({{0.5f, 0.08f}, {0.72f, 0.22f}, {0.5f, 0.36f}}, kWhite);
            break;
        case SpriteShape::Horn:
            c.polygon(
                {{0.15f, 0.4f}, {0.35f, 0.4f}, {0.75f, 0.15f}, {0.75f, 0.85f}, {0.35f, 0.6f}, {0.15f, 0.6f}},
                kWhite);
            c.ring({0.72f, 0.5f}, 0.16f, 0.05f, kWhite);
            break;
        case SpriteShape::Camera:
            c.rect({0.12f, 0.25f}, {0.88f, 0.72f}, 0.08f, kWhite);
            c.rect({0.35f, 0.7f}, {0.6f, 0.8f}, 0.03f, kWhite);
            c.circle({0.5f, 0.48f}, 0.16f, kDark);
            c.circle({0.5f, 0.48f}, 0.09f, kWhite);
            break;
        case SpriteShape::Pause:
            c.rect({0.28f, 0.2f}, {0.43f, 0.8f}, 0.03f, kWhite);
            c.rect({0.57f, 0.2f}, {0.72f, 0.8f}, 0.03f, kWhite);
            break;
        case SpriteShape::FastForward:
            c.polygon({{0.12f, 0.22f}, {0.5f, 0.5f}, {0.12f, 0.78f}}, kWhite);
            c.polygon({{0.5f, 0.22f}, {0.88f, 0.5f}, {0.5f, 0.78f}}, kWhite);
            break;
        case SpriteShape::Needle:
            // Points up from the centre, so a z turn of the image sweeps it round the dial.
            c.polygon({{0.47f, 0.5f}, {0.5f, 0.98f}, {0.53f, 0.5f}}, {0.92f, 0.15f, 0.12f, 1});
            c.circle(mid, 0.06f, {0.15f, 0.15f, 0.15f, 1});
            break;
        case SpriteShape::Dial: {
            c.circle(mid, 0.48f, {0.08f, 0.09f, 0.1f, 0.92f});
            c.ring(mid, 0.47f, 0.025f, {0.8f, 0.8f, 0.85f, 1});
            // Ticks over 240 degrees, from lower left round to lower right.
            for (int i = 0; i <= 12; ++i) {
                // i 0 is at 210 degrees, i 6 at 90 (the top) and i 12 at -30, so the ticks run
                // clockwise.
                const float ang = (210.0f - 20.0f * static_cast<float>(i)) * Mathf::kDeg2Rad;
                const Vector2 d{std::cos(ang), std::sin(ang)};
                const bool major = i % 2 == 0;
                c.line(mid + d * (major ? 0.34f : 0.38f), mid + d * 0.43f, major ? 0.03f : 0.018f,
                       i >= 10 ? Color{0.95f, 0.3f, 0.2f, 1} : kWhite);
            }
            break;
        }
        case SpriteShape::Circle:
            c.circle(mid, 0.48f, kWhite);
            break;
        case SpriteShape::Ring:
            c.ring(mid, 0.44f, 0.07f, kWhite);
            break;
        case SpriteShape::Star: {
            std::vector<Vector2> pts;
            for (int i = 0; i < 10; ++i) {
                // Ten corners 36 degrees apart alternate between tips and notches, starting with a
                // tip straight up, which makes five points.
                const float ang = (90.0f + 36.0f * static_cast<float>(i)) * Mathf::kDeg2Rad;
                const float r = i % 2 ? 0.2f : 0.46f;
                pts.push_back(mid + Vector2{std::cos(ang), std::sin(ang)} * r);
            }
            c.polygon(pts, {1.0f, 0.8f, 0.15f, 1});
            break;
        }
        case SpriteShape::Lock:
            // Drawn before the body, which hides the ring's lower part and leaves the shackle.
            c.ring({0.5f, 0.6f}, 0.17f, 0.07f, {0.85f, 0.85f, 0.88f, 1});
            c.rect({0.25f, 0.15f}, {0.75f, 0.58f}, 0.06f, {0.95f, 0.75f, 0.2f, 1});
            c.circle({0.5f, 0.4f}, 0.06f, kDark);
            c.rect({0.48f, 0.24f}, {0.52f, 0.38f}, 0.01f, kDark);
            break;
        case SpriteShape::Coin:
            c.circle(mid, 0.44f, {0.85f, 0.62f, 0.1f, 1});
            c.circle(mid, 0.36f, {1.0f, 0.82f, 0.25f, 1});
            c.rect({0.45f, 0.28f}, {0.55f, 0.72f}, 0.03f, {0.85f, 0.62f, 0.1f, 1});
            break;
        case SpriteShape::Home:
            c.polygon({{0.12f, 0.5f}, {0.5f, 0.86f}, {0.88f, 0.5f}}, kWhite);
            c.rect({0.22f, 0.14f}, {0.78f, 0.52f}, 0.02f, kWhite);
            c.rect({0.43f, 0.14f}, {0.57f, 0.36f}, 0.02f, kDark);
            break;
        case SpriteShape::Restart:
            c.ring(mid, 0.3f, 0.1f, kWhite);
            // Cuts a gap into the upper right of the ring; the arrow head overlaps the gap, so it
            // must follow.
            c.polygon({{0.62f, 0.62f}, {0.92f, 0.72f}, {0.78f, 0.95f}}, {0, 0, 0, 0});
            c.polygon({{0.55f, 0.95f}, {0.82f, 0.8f}, {0.6f, 0.66f}}, kWhite);
            break;
        case SpriteShape::Play:
            c.polygon({{0.25f, 0.15f}, {0.85f, 0.5f}, {0.25f, 0.85f}}, kWhite);
            break;
        case SpriteShape::Close:
            c.line({0.22f, 0.22f}, {0.78f, 0.78f}, 0.12f, kWhite);
            c.line({0.22f, 0.78f}, {0.78f, 0.22f}, 0.12f, kWhite);
            break;
        case SpriteShape::Check:
            c.line({0.18f, 0.5f}, {0.42f, 0.25f}, 0.12f, kWhite);
            c.line({0.42f, 0.25f}, {0.84f, 0.78f}, 0.12f, kWhite);
            break;
        case SpriteShape::Vibrate:
            // A phone between the marks of its shaking.
            c.rect({0.34f, 0.14f}, {0.66f, 0.86f}, 0.06f, kWhite);
            c.rect({0.39f, 0.26f}, {0.61f, 0.74f}, 0.02f, kDark);
            // side mirrors the marks about the middle: x 0.24 gives 0.24 on the left and 0.76 on
            // the right.
            for (float side : {-1.0f, 1.0f})
                for (float x : {0.24f, 0.12f})
                    c.line({0.5f + side * (0.5f - x), 0.36f}, {0.5f + side * (0.5f - x), 0.64f}, 0.05f, kWhite);
            break;
        case SpriteShape::Music:
            c.line({0.4f, 0.25f}, {0.4f, 0.82f}, 0.06f, kWhite);
            c.line({0.7f, 0.35f}, {0.7f, 0.9f}, 0.06f, kWhite);
            c.line({0.4f, 0.82f}, {0.7f, 0.9f}, 0.09f, kWhite);
            c.circle({0.32f, 0.25f}, 0.1f, kWhite);
            c.circle({0.62f, 0.35f}, 0.1f, kWhite);
            break;
        case SpriteShape::Sound:
            // Sound waves: the right halves of two rings; the cut comes before the speaker, which
            // it would otherwise erase.
            c.ring({0.5f, 0.5f}, 0.2f, 0.06f, kWhite);
            c.ring({0.5f, 0.5f}, 0.34f, 0.06f, kWhite);
            c.rect({0.0f, 0.0f}, {0.6f, 1.0f}, 0, {0, 0, 0, 0});
            c.polygon({{0.1f, 0.38f},
                       {0.28f, 0.38f},
                       {0.52f, 0.16f},
                       {0.52f, 0.84f},
                       {0.28f, 0.62f},
                       {0.1f, 0.62f}},
                      kWhite);
            break;
        case SpriteShape::Gear: {
            std::vector<Vector2> pts;
            // Corners go in pairs, two far out and two nearer in: 32 corners make 16 pairs, hence
            // 8 teeth.
            for (int i = 0; i < 32; ++i) {
                const float ang = 2 * Mathf::kPi * static_cast<float>(i) / 32.0f;
                const float r = (i / 2) % 2 ? 0.34f : 0.45f;
                pts.push_back(mid + Vector2{std::cos(ang), std::sin(ang)} * r);
            }
            c.polygon(pts, kWhite);
            c.circle(mid, 0.14f, kDark);
            break;
        }
        case SpriteShape::Fuel:
            c.rect({0.22f, 0.12f}, {0.68f, 0.82f}, 0.06f, kWhite);
            c.rect({0.3f, 0.55f}, {0.6f, 0.74f}, 0.02f, kDark);
            c.line({0.68f, 0.6f}, {0.82f, 0.5f}, 0.05f, kWhite);
            c.line({0.82f, 0.5f}, {0.82f, 0.2f}, 0.05f, kWhite);
            break;
        case SpriteShape::Door:
            c.rect({0.25f, 0.1f}, {0.75f, 0.9f}, 0.03f, kWhite);
            c.rect({0.32f, 0.45f}, {0.68f, 0.82f}, 0.02f, kDark);
            c.circle({0.66f, 0.35f}, 0.035f, kDark);
            break;
        case SpriteShape::Bus:
            c.rect({0.06f, 0.25f}, {0.94f, 0.75f}, 0.08f, kWhite);
            for (int i = 0; i < 4; ++i)
                c.rect({0.12f + 0.2f * static_cast<float>(i), 0.5f},
                       {0.27f + 0.2f * static_cast<float>(i), 0.68f}, 0.02f, kDark);
            c.circle({0.25f, 0.25f}, 0.09f, kDark);
            c.circle({0.75f, 0.25f}, 0.09f, kDark);
            break;
        case SpriteShape::Radio:
            c.rect({0.12f, 0.15f}, {0.88f, 0.65f}, 0.06f, kWhite);
            c.circle({0.35f, 0.4f}, 0.14f, kDark);
            c.rect({0.56f, 0.45f}, {0.8f, 0.55f}, 0.01f, kDark);
            c.line({0.3f, 0.65f}, {0.7f, 0.9f}, 0.04f, kWhite);
            break;
        case SpriteShape::Truck:
            // A low cab in front of a tall crate, on three wheels.
            c.rect({0.04f, 0.28f}, {0.62f, 0.82f}, 0.04f, kWhite);
            c.rect({0.66f, 0.28f}, {0.96f, 0.6f}, 0.06f, kWhite);
            c.rect({0.74f, 0.46f}, {0.9f, 0.56f}, 0.02f, kDark);
            for (float x : {0.2f, 0.46f, 0.8f})
                c.circle({x, 0.26f}, 0.09f, kDark);
            break;
        case SpriteShape::Weather:
            // A cloud with rain falling from it.
            c.circle({0.34f, 0.62f}, 0.16f, kWhite);
            c.circle({0.56f, 0.7f}, 0.2f, kWhite);
            c.circle({0.74f, 0.6f}, 0.14f, kWhite);
            // Fills the hollows between the three discs and gives the cloud a level underside.
            c.rect({0.2f, 0.46f}, {0.86f, 0.62f}, 0.06f, kWhite);
            for (float x : {0.32f, 0.52f, 0.72f})
                c.line({x, 0.36f}, {x - 0.08f, 0.14f}, 0.05f, kWhite);
            break;
    }
    return c.take();
}

std::string lower(std::string_view s) {
    std::string out;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold for bytes past 127.
    for (char ch : s)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// word must be in lower case, since it is searched for in a lowered name.
struct Word {
    std::string_view word;
    SpriteShape shape;
};

// Earlier entries win: "steeringwheel" must not read as "wheel" of a bus, "fastforward" not as "forward".
const std::array<Word, 51> kWords{{
    {"steer", SpriteShape::SteeringWheel}, {"wheel", SpriteShape::SteeringWheel},
    {"needle", SpriteShape::Needle},       {"speedo", SpriteShape::Dial},
    {"dial", SpriteShape::Dial},           {"meter", SpriteShape::Dial},
    {"fast", SpriteShape::FastForward},    {"ff", SpriteShape::FastForward},
    {"left", SpriteShape::ArrowLeft},      {"right", SpriteShape::ArrowRight},
    {"down", SpriteShape::ArrowDown},      {"brake", SpriteShape::Brake},
    {"race", SpriteShape::Pedal},          {"accel", SpriteShape::Pedal},
    {"gas", SpriteShape::Pedal},           {"pedal", SpriteShape::Pedal},
    {"reverse", SpriteShape::Reverse},     {"horn", SpriteShape::Horn},
    {"camera", SpriteShape::Camera},       {"cam", SpriteShape::Camera},
    {"pause", SpriteShape::Pause},         {"star", SpriteShape::Star},
    {"lock", SpriteShape::Lock},           {"coin", SpriteShape::Coin},
    {"cash", SpriteShape::Coin},           {"home", SpriteShape::Home},
    {"restart", SpriteShape::Restart},     {"retry", SpriteShape::Restart},
    {"next", SpriteShape::Play},           {"play", SpriteShape::Play},
    {"close", SpriteShape::Close},         {"cross", SpriteShape::Close},
    {"check", SpriteShape::Check},         {"tick", SpriteShape::Check},
    {"music", SpriteShape::Music},         {"sound", SpriteShape::Sound},
    {"speaker", SpriteShape::Sound},       {"setting", SpriteShape::Gear},
    {"gear", SpriteShape::Gear},           {"fuel", SpriteShape::Fuel},
    {"door", SpriteShape::Door},           {"bus", SpriteShape::Bus},
    {"radio", SpriteShape::Radio},         {"knob", SpriteShape::Circle},
    {"ring", SpriteShape::Ring},           {"circle", SpriteShape::Circle},
    {"truck", SpriteShape::Truck},         {"weather", SpriteShape::Weather},
    {"rain", SpriteShape::Weather},        {"cloud", SpriteShape::Weather},
    {"vibrat", SpriteShape::Vibrate},
}};

}  // namespace

// Matches words anywhere in the name, ignoring case, and falls back to Plain, which an empty name
// also gets.
SpriteShape SpriteFactory::shapeFor(std::string_view spriteName) {
    const std::string n = lower(spriteName);
    // A bare "up" also occurs inside other words, so it counts only as the whole name or set off
    // by an underscore: "Gear_Up" is an arrow, while "popup_star" goes on to the table and is a
    // star.
    if (n == "up" || n.starts_with("up_") || n.ends_with("_up") || n.find("arrowup") != std::string::npos)
        return SpriteShape::ArrowUp;
    // The first entry found wins, not the longest or the leftmost: "pedal_brake" is a Brake
    // because that entry stands before "pedal". A new word must be placed with this in mind.
    for (const Word& w : kWords)
        if (n.find(w.word) != std::string::npos) return w.shape;
    if (n.find("joystick") != std::string::npos || n.find("stick") != std::string::npos)
        return SpriteShape::Circle;
    return SpriteShape::Plain;
}

Pixmap SpriteFactory::make(SpriteShape shape) {
    return draw(shape);
}

// Sizes below 16 are raised to 16, so the picture can be larger than asked for. Coordinates are
// fractions of the side, so the layout is the same at each size.
Pixmap SpriteFactory::appIcon(int size) {
    Canvas c(std::max(size, 16));
    // Edge to edge, so a launcher may crop it to its own shape; the bus keeps inside the middle
    // 70 %, which every crop leaves whole.
    c.rect({0, 0}, {1, 1}, 0, kAppIconBackground);
    c.rect({0, 0}, {1, 0.2f}, 0, Color{0.2f, 0.22f, 0.25f, 1});
    // The line on the road is 0.02 high, a third of a pixel at size 16, so there it is blended at
    // 0.66 coverage at most.
    c.rect({0.1f, 0.09f}, {0.9f, 0.11f}, 0, Color{0.95f, 0.95f, 0.9f, 1});
    // A bus seen from the front: body, windscreen, destination display, lights, bumper, wheels.
    const Color yellow{0.98f, 0.76f, 0.12f, 1};
    // Wheels come before the body, which hides their upper part from y 0.2.
    c.rect({0.3f, 0.14f}, {0.4f, 0.24f}, 0.03f, kDark);
    c.rect({0.6f, 0.14f}, {0.7f, 0.24f}, 0.03f, kDark);
    c.rect({0.22f, 0.2f}, {0.78f, 0.84f}, 0.09f, yellow);
    c.rect({0.27f, 0.5f}, {0.73f, 0.73f}, 0.04f, Color{0.16f, 0.24f, 0.33f, 1});
    c.line({0.3f, 0.56f}, {0.42f, 0.7f}, 0.025f, Color{0.45f, 0.6f, 0.72f, 1});
    c.rect({0.33f, 0.755f}, {0.67f, 0.805f}, 0.01f, Color{0.1f, 0.1f, 0.1f, 1});
    c.rect({0.36f, 0.767f}, {0.64f, 0.793f}, 0, Color{1, 0.6f, 0.1f, 1});
    c.circle({0.32f, 0.36f}, 0.045f, kWhite);
    c.circle({0.68f, 0.36f}, 0.045f, kWhite);
    // Shares its left, right and lower edges with the body, so it must be drawn after it.
    c.rect({0.22f, 0.2f}, {0.78f, 0.27f}, 0.03f, kDark);
    c.line({0.22f, 0.66f}, {0.15f, 0.6f}, 0.025f, kDark);
    c.line({0.78f, 0.66f}, {0.85f, 0.6f}, 0.025f, kDark);
    return c.take();
}

}  // namespace br
