/*
 * Models a person out of coloured boxes. look() turns a variant number into a set of colours and
 * styles, the same set each time, and build() turns that set into a Model: one body part holding
 * hips, torso, head and anything carried, then an arm and a leg for each side as separate parts
 * with a pivot to swing about. The helpers write through a MeshBuilder, whose colour holds until
 * the next setColor(), so the order of colours and boxes matters. Feet are at y 0, the face looks
 * along +z, and negative x is the figure's left.
 */
#include "art/FigureModel.h"

#include <array>

#include "art/MeshBuilder.h"

namespace br {

namespace {

// Scrambles the variant so neighbouring numbers differ in every feature, not just the first.
uint32_t scramble(uint32_t x) {
    // Without this addition variant 0 would stay 0 through every later step. Each step can be
    // undone (the multipliers are odd, and unsigned overflow wraps), so two different variants
    // never scramble to the same number.
    x += 0x9E3779B9u;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// Accepts any `bits`, as the remainder is always a valid index: 27 in a table of 10 picks entry 7.
// An entry listed twice is picked about twice as often.
template <typename T, size_t N>
const T& pick(const std::array<T, N>& table, uint32_t bits) {
    return table[bits % N];
}

using Hair = FigureModel::Hair;
using Bottom = FigureModel::Bottom;
using Carry = FigureModel::Carry;

constexpr float kArmX = 0.21f;  // shoulder to arm centre, across
constexpr float kLegX = 0.085f;

// Boxes are given by centre and full size: the head at 1.6, 0.24 high, spans 1.48 to 1.72.
void head(MeshBuilder& b, const FigureModel::Look& k) {
    b.setColor(k.skin);
    b.box({0, 1.455f, 0}, {0.09f, 0.05f, 0.09f});    // neck
    b.box({0, 1.6f, 0.005f}, {0.2f, 0.24f, 0.21f});  // head, 1.48..1.72
    b.setColor(shade(k.skin, 0.88f));
    b.box({0, 1.59f, 0.12f}, {0.035f, 0.05f, 0.03f});  // nose
    // The face ends at z 0.11 and the eyes span 0.107 to 0.117, so they stand just proud of it and
    // do not flicker against the skin.
    b.setColor(hex(0x1A1A1A));
    for (float side : {-1.0f, 1.0f})
        b.box({side * 0.045f, 1.63f, 0.112f}, {0.03f, 0.025f, 0.01f});
    b.setColor(k.hair);
    // The crown plate of the hair starts at 1.72, right on top of the head. Long hair reaches down
    // to 1.37, below the top of the torso at 1.43.
    switch (k.hairStyle) {
        case Hair::Short:
            b.box({0, 1.735f, -0.005f}, {0.215f, 0.03f, 0.225f});
            b.box({0, 1.65f, -0.1f}, {0.215f, 0.17f, 0.03f});
            break;
        case Hair::Long:
            b.box({0, 1.735f, -0.005f}, {0.215f, 0.03f, 0.225f});
            b.box({0, 1.55f, -0.11f}, {0.22f, 0.36f, 0.04f});
            for (float side : {-1.0f, 1.0f})
                b.box({side * 0.105f, 1.62f, -0.02f}, {0.02f, 0.2f, 0.15f});
            break;
        case Hair::Bun:
            b.box({0, 1.735f, -0.005f}, {0.215f, 0.03f, 0.225f});
            b.box({0, 1.65f, -0.1f}, {0.215f, 0.17f, 0.03f});
            b.box({0, 1.7f, -0.14f}, {0.09f, 0.09f, 0.07f});
            break;
        case Hair::Bald:
            b.box({0, 1.6f, -0.1f}, {0.21f, 0.08f, 0.03f});
            break;
        case Hair::Cap:
            // This hair spans 1.58 to 1.70 and stops where the cap begins. It must be drawn before
            // setColor() switches to the cap's colour.
            b.box({0, 1.64f, -0.1f}, {0.215f, 0.12f, 0.03f});
            b.setColor(k.cap);
            b.box({0, 1.725f, -0.005f}, {0.22f, 0.05f, 0.225f});
            b.box({0, 1.705f, 0.13f}, {0.2f, 0.015f, 0.08f});  // peak
            break;
    }
}

void carried(MeshBuilder& b, const FigureModel::Look& k) {
    b.setColor(k.bag);
    switch (k.carry) {
        case Carry::Nothing:
            return;
        case Carry::Backpack:
            // The pack's front face is at z -0.1, flush with the back of the torso; the straps
            // reach 0.107, just in front of the chest at 0.1.
            b.box({0, 1.2f, -0.1375f}, {0.26f, 0.34f, 0.075f});
            b.setColor(shade(k.bag, 0.7f));
            for (float side : {-1.0f, 1.0f})
                b.box({side * 0.09f, 1.3f, 0.102f}, {0.035f, 0.25f, 0.01f});  // straps
            return;
        case Carry::ShoulderBag: {
            // Hung behind the left hip, clear of the swinging arm, the strap across the chest.
            b.box({-0.11f, 0.95f, -0.125f}, {0.14f, 0.17f, 0.05f});
            b.setColor(shade(k.bag, 0.7f));
            // The strap is a box built at the origin, turned by 40 degrees and then moved to chest
            // height, once in front and once behind. The builder's transform is saved first and
            // put back after, or boxes added later would be tilted too.
            const Matrix4 rest = b.transform();
            for (float z : {0.102f, -0.102f}) {
                b.setTransform(glm::translate(Matrix4(1.0f), {0, 1.2f, z}) *
                               glm::rotate(Matrix4(1.0f), 40 * Mathf::kDeg2Rad, Vector3{0, 0, 1}));
                b.box({0, 0, 0}, {0.035f, 0.5f, 0.01f});
            }
            b.setTransform(rest);
            return;
        }
    }
}

void arm(MeshBuilder& b, const FigureModel::Look& k, float side) {
    const float x = side * kArmX;
    b.setColor(k.shirt);
    // Both sleeve styles fill 0.85 to 1.43, from the top of the hand to the top of the torso. A
    // short sleeve stops at 1.22, where the bare arm takes over.
    if (k.longSleeves) {
        b.box({x, 1.14f, 0}, {0.08f, 0.58f, 0.09f});
    } else {
        b.box({x, 1.325f, 0}, {0.08f, 0.21f, 0.09f});
        b.setColor(k.skin);
        b.box({x, 1.035f, 0}, {0.07f, 0.37f, 0.08f});
    }
    b.setColor(k.skin);
    b.box({x, 0.795f, 0.005f}, {0.07f, 0.11f, 0.08f});  // hand
}

void leg(MeshBuilder& b, const FigureModel::Look& k, float side) {
    const float x = side * kLegX;
    // Every style fills 0.07 to 0.87, from the top of the shoe to just inside the hips, which
    // start at 0.84; the overlap hides the joint. With a skirt only the bare leg is made here,
    // since build() adds the skirt to the body.
    switch (k.bottomStyle) {
        case Bottom::Trousers:
            b.setColor(k.bottom);
            b.box({x, 0.47f, 0}, {0.13f, 0.8f, 0.15f});
            break;
        case Bottom::Shorts:
            b.setColor(k.bottom);
            b.box({x, 0.725f, 0}, {0.13f, 0.29f, 0.15f});
            b.setColor(k.skin);
            b.box({x, 0.325f, 0}, {0.11f, 0.51f, 0.12f});
            break;
        case Bottom::Skirt:
            b.setColor(k.skin);
            b.box({x, 0.47f, 0}, {0.11f, 0.8f, 0.12f});
            break;
    }
    b.setColor(k.shoes);
    b.box({x, 0.035f, 0.045f}, {0.12f, 0.07f, 0.26f});
}

}  // namespace

FigureModel::Look FigureModel::look(int variant, bool driver) {
    static const std::array<uint32_t, 6> skins{0xF1C27D, 0xE0AC69, 0xC68642, 0x8D5524, 0xFFDBAC, 0x5C3A21};
    static const std::array<uint32_t, 6> hairs{0x2B1B0E, 0x5A3825, 0x111111, 0xB08850, 0x8A8A8A, 0xA0522D};
    static const std::array<uint32_t, 10> shirts{0xE74C3C, 0x3498DB, 0x27AE60, 0x8E44AD, 0xF39C12,
                                                 0x16A085, 0xD35400, 0xECF0F1, 0xF4D03F, 0xC2185B};
    static const std::array<uint32_t, 7> bottoms{0x2C3E50, 0x34495E, 0x5D4037, 0x212121,
                                                 0x1F4E79, 0x7F8C8D, 0x8E6E53};
    static const std::array<uint32_t, 4> shoes{0x1B1B1B, 0x5D4037, 0xE8E8E8, 0x7B241C};
    static const std::array<uint32_t, 5> bags{0x6D4C41, 0x1A5276, 0x922B21, 0x212F3D, 0x556B2F};
    // Weighted by repeats: most people have short hair, wear trousers and carry nothing.
    static const std::array<Hair, 8> hairStyles{Hair::Short, Hair::Long, Hair::Short, Hair::Bun,
                                                Hair::Short, Hair::Long, Hair::Cap,   Hair::Bald};
    static const std::array<Bottom, 7> bottomStyles{Bottom::Trousers, Bottom::Skirt,    Bottom::Trousers,
                                                    Bottom::Shorts,   Bottom::Trousers, Bottom::Skirt,
                                                    Bottom::Trousers};
    static const std::array<Carry, 8> carries{Carry::Nothing,     Carry::Backpack,   Carry::Nothing,
                                              Carry::ShoulderBag, Carry::Nothing,    Carry::Backpack,
                                              Carry::Nothing,     Carry::ShoulderBag};
    // The cast makes negative variants valid too, as they wrap to large unsigned numbers.
    const uint32_t h = scramble(static_cast<uint32_t>(variant));
    Look k;
    // Each feature reads the scrambled number from a different bit upwards, so one variant sets
    // them all. The ranges partly overlap, which links some choices loosely but never gives a bad
    // index.
    k.skin = hex(pick(skins, h));
    k.hair = hex(pick(hairs, h >> 4));
    k.shirt = hex(pick(shirts, h >> 8));
    k.bottom = hex(pick(bottoms, h >> 12));
    k.shoes = hex(pick(shoes, h >> 16));
    k.bag = hex(pick(bags, h >> 18));
    // A cap takes the bag's colour rather than a draw of its own, so the two match on a figure
    // with both.
    k.cap = k.bag;
    k.hairStyle = pick(hairStyles, h >> 21);
    k.bottomStyle = pick(bottomStyles, h >> 24);
    k.carry = pick(carries, h >> 27);
    k.longSleeves = ((h >> 30) & 1) != 0;
    // The uniform overrides the clothes after the draw, so drivers still differ in skin and hair
    // colour. The bag's colour stays set but goes unused, as nothing is carried.
    if (driver) {
        k.shirt = hex(0x1F3A93);
        k.bottom = hex(0x1B2631);
        k.shoes = hex(0x111111);
        k.cap = hex(0x1F3A93);
        k.hairStyle = Hair::Cap;
        k.bottomStyle = Bottom::Trousers;
        k.carry = Carry::Nothing;
        k.longSleeves = true;
    }
    return k;
}

Model FigureModel::build(int variant, bool driver) {
    return build(look(variant, driver));
}

Model FigureModel::build(const Look& k) {
    Model m;
    m.figure = true;
    // `body`, `a`, `l` and the builders refer to elements inside this vector. Room for all five
    // parts up front means no push_back() moves them; raise the number if a part is added.
    m.parts.reserve(5);
    m.parts.push_back({});
    ModelPart& body = m.parts.back();
    MeshBuilder b(body.mesh);
    b.setColor(k.bottom);
    b.box({0, 0.9f, 0}, {0.31f, 0.12f, 0.19f});  // hips, 0.84..0.96
    b.setColor(k.shirt);
    b.box({0, 1.19f, 0}, {0.34f, 0.48f, 0.2f});  // torso, 0.95..1.43
    // The skirt spans 0.56 to 0.92 and belongs to the body, so it stays still while the legs swing
    // beneath it.
    if (k.bottomStyle == Bottom::Skirt) {
        b.setColor(k.bottom);
        b.box({0, 0.74f, 0}, {0.33f, 0.36f, 0.23f});
    }
    head(b, k);
    carried(b, k);
    // Two corners of the envelope, drawn by no triangle: every look has the same bounds.
    for (const Vector3& corner :
         {Vector3{-kWidth / 2, 0, -kDepth / 2}, Vector3{kWidth / 2, kHeight, kDepth / 2}})
        body.mesh.vertices.push_back({corner, {0, 1, 0}, {0, 0, 0, 0}, {0, 0}});

    // Parts follow the body in the order left arm, left leg, right arm, right leg; `role` tells
    // them apart.
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        m.parts.push_back({});
        ModelPart& a = m.parts.back();
        a.role = left ? PartRole::LeftArm : PartRole::RightArm;
        // Limb vertices stay in the figure's coordinates, not relative to the joint, so a limb has
        // to be turned about this pivot. It uses the same kArmX as arm(), which keeps joint and
        // mesh in line.
        a.pivot = {side * kArmX, kShoulderHeight, 0};
        MeshBuilder ab(a.mesh);
        arm(ab, k, side);
        m.parts.push_back({});
        ModelPart& l = m.parts.back();
        l.role = left ? PartRole::LeftLeg : PartRole::RightLeg;
        l.pivot = {side * kLegX, kHipHeight, 0};
        MeshBuilder lb(l.mesh);
        leg(lb, k, side);
    }
    // Done last, since bounds must take in every vertex, including the two envelope corners of the
    // body.
    for (ModelPart& p : m.parts)
        p.mesh.updateBounds();
    return m;
}

}  // namespace br
