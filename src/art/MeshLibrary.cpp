/*
 * Makes the model for a mesh name or a primitive shape and keeps it under a text key, so equal
 * requests share one model. A name is split into a word, a suffix and a number; the word picks a
 * builder from kBuilders, and the number, or else the caller's hint, picks the variant. An unknown
 * word gives a box and one warning per name. The builders written here draw their parts through
 * MeshBuilder and update the bounds last. Models are held by pointer, so a returned reference
 * survives later additions to the cache.
 */
#include "art/MeshLibrary.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "art/BusModel.h"
#include "art/FigureModel.h"
#include "art/MeshBuilder.h"
#include "art/StreetModels.h"
#include "art/TruckModel.h"
#include "platform/core/Log.h"
#include "platform/render/MeshNames.h"

namespace br {

namespace {

// What parseName reads from a mesh name, in lower case. A variant of -1 means the name did not end
// in a number, so the caller's hint applies.
struct ParsedName {
    std::string word;
    std::string suffix;
    int variant = -1;
};

// "Bus3" -> word "bus", variant 3; "sky_rain" -> word "sky", suffix "rain".
ParsedName parseName(std::string_view name) {
    // The word ends at the first character that is not a letter, so "BusStop_2" gives "busstop"
    // and 2. "bus_glass_2" gives "bus" and leaves "glass_2": its trailing digits become variant 2
    // and the remaining "glass_" is trimmed to "glass". An empty name, or one that starts with a
    // digit, has an empty word, which no builder matches.
    ParsedName p;
    size_t i = 0;
    // The casts to unsigned char are needed because isalpha and its kin are undefined for negative
    // char values, such as the bytes of non-ASCII text.
    while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i])))
        p.word += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i++])));
    while (i < name.size() && !std::isalnum(static_cast<unsigned char>(name[i])))
        ++i;
    std::string rest;
    for (; i < name.size(); ++i)
        rest += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    size_t digits = rest.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(rest[digits - 1])))
        --digits;
    // Checked first, since atoi of an empty string gives 0 and would hide that the name has no
    // number.
    if (digits < rest.size()) p.variant = std::atoi(rest.c_str() + digits);
    p.suffix = rest.substr(0, digits);
    while (!p.suffix.empty() && !std::isalnum(static_cast<unsigned char>(p.suffix.back())))
        p.suffix.pop_back();
    return p;
}

Matrix4 translation(const Vector3& t) {
    return glm::translate(Matrix4(1.0f), t);
}

Matrix4 rotationAbout(const Vector3& axis, float degrees) {
    return glm::rotate(Matrix4(1.0f), degrees * Mathf::kDeg2Rad, axis);
}

// The bounds are a snapshot of the vertices, so this has to run after the last shape is added.
void finish(Model& m) {
    for (ModelPart& p : m.parts)
        p.mesh.updateBounds();
}

// A wheel lying along X: tyre and hub, centred on `c`.
void wheel(MeshBuilder& b, const Vector3& c, float diameter, float width) {
    const Matrix4 saved = b.transform();
    // Turning by 90 degrees about Z lays the cylinder's axis along X; the shift by half the width
    // acts before the turn and puts the middle on `c`.
    b.setTransform(saved * translation(c) * rotationAbout({0, 0, 1}, 90) * translation({0, -width / 2, 0}));
    b.setColor(hex(0x202226));
    b.cylinder({0, 0, 0}, diameter, width, 12);
    b.setColor(hex(0xB8BCC2));
    // The hub is 2 cm wider than the tyre, so it shows 1 cm out at both ends.
    b.cylinder({0, -0.01f, 0}, diameter * 0.55f, width + 0.02f, 8);
    b.setTransform(saved);
}

// --- Figures ----------------------------------------------------------------------------

Model buildAnimal(int variant) {
    // One animal's proportions and extras, in metres. The legs take half of `height` and the body
    // 35 percent of it.
    struct Look {
        Color body, head, legs;
        float length, height;
        bool hump, wool, patches;
    };
    static const std::array<Look, 4> looks{{
        {hex(0xF4F1EA), hex(0xF4F1EA), hex(0xE8E2D5), 1.9f, 1.35f, false, false, true},  // cow
        {hex(0xEDE7DA), hex(0x2B2B2B), hex(0x2B2B2B), 1.1f, 0.85f, false, true, false},  // sheep
        {hex(0x8D6E63), hex(0x795548), hex(0x5D4037), 1.0f, 0.9f, false, false, false},  // goat
        {hex(0xC8A165), hex(0xC8A165), hex(0xB58B50), 2.0f, 2.0f, true, false, false},   // camel
    }};
    const Look& k = looks[static_cast<size_t>(variant) % looks.size()];
    Model m;
    m.figure = true;
    const float legH = k.height * 0.5f, bodyH = k.height * 0.35f, L = k.length;
    // The body's builder writes through a reference into the model's parts, and adding a part can
    // move them. All drawing on the body is therefore done before the first leg is added.
    ModelPart& body = m.addPart();
    MeshBuilder b(body.mesh);
    b.setColor(k.body, true);
    b.box({0, legH + bodyH / 2, 0}, {L * 0.42f + (k.wool ? 0.15f : 0), bodyH + (k.wool ? 0.1f : 0), L});
    if (k.patches) {
        b.setColor(hex(0x222222));
        // Half the body's width is 0.21 * L, so a patch centred at 0.215 * L stands just off the
        // flank: for L = 1.9 the flank is at 0.399 and the patch reaches 0.4185. A look with wool
        // as well would bury its patches, since wool widens each side by 0.075.
        b.box({L * 0.215f, legH + bodyH * 0.6f, 0.2f}, {0.02f, bodyH * 0.5f, L * 0.3f});
        b.box({-L * 0.215f, legH + bodyH * 0.4f, -0.3f}, {0.02f, bodyH * 0.5f, L * 0.25f});
    }
    if (k.hump) {
        b.setColor(k.body);
        b.sphere({0, legH + bodyH, 0}, bodyH * 0.55f, 4, 8);
    }
    b.setColor(k.head);
    // The humped look carries its head higher: with legs of 1.0 and a body of 0.7 it is at 1.98,
    // where the usual factor would give 1.63.
    const float neckY = legH + bodyH * (k.hump ? 1.4f : 0.9f);
    b.box({0, neckY, L / 2 + 0.12f}, {0.26f, 0.3f, 0.42f});
    b.setColor(k.body);
    b.box({0, legH + bodyH * 0.7f, -L / 2 - 0.05f}, {0.06f, 0.35f, 0.06f});  // tail
    // The same remainder that picks the look, so the two blocks on the head belong to the first
    // look alone.
    if (variant % 4 == 0) {
        b.setColor(hex(0xDDD3B8));
        for (float side : {-1.0f, 1.0f})
            b.box({side * 0.14f, neckY + 0.2f, L / 2 + 0.05f}, {0.05f, 0.12f, 0.05f});
    }
    // Front legs take the arm roles and hind legs the leg roles, so the walking pose made for
    // people also drives four legs. That pose swings the left arm with the right leg, so diagonal
    // legs move together.
    const std::array<PartRole, 4> roles{PartRole::LeftArm, PartRole::RightArm, PartRole::LeftLeg,
                                        PartRole::RightLeg};
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const float z = i < 2 ? L * 0.38f : -L * 0.38f;
        const Vector3 hip{side * L * 0.14f, legH, z};
        // The pivot is the top of the leg, in model space like the leg's box, so the foot swings
        // while the hip stays in place.
        ModelPart& leg = m.addPart(roles[static_cast<size_t>(i)], hip, {1, 0, 0});
        MeshBuilder lb(leg.mesh);
        lb.setColor(k.legs);
        lb.box({hip.x, legH / 2, z}, {0.14f, legH, 0.14f});
    }
    finish(m);
    return m;
}

// --- Scenery ----------------------------------------------------------------------------

Model single(const std::function<void(MeshBuilder&)>& make) {
    // Makes a model of one part and lets `make` draw it. The builder keeps a reference to that
    // part's mesh, which holds because no part is added after it.
    Model m;
    m.parts.push_back({});
    MeshBuilder b(m.parts.back().mesh);
    make(b);
    finish(m);
    return m;
}

Model buildTree(int variant) {
    return single([variant](MeshBuilder& b) {
        // Four sizes: 0.85, 0.95, 1.05 and 1.15. All lengths scale by it, so the shapes keep their
        // overlaps.
        const float k = 0.85f + 0.1f * static_cast<float>(variant % 4);
        b.setColor(hex(0x6D4C33));
        b.cylinder({0, 0, 0}, 0.35f * k, 2.2f * k, 6);
        if (variant % 2 == 0) {
            b.setColor(hex(variant % 4 == 0 ? 0x3E8E41 : 0x4C9A2A), true);
            // The crown starts at 3.2 - 1.5 = 1.7 and the trunk ends at 2.2, both times k, so no
            // gap shows between them.
            b.sphere({0, 3.2f * k, 0}, 1.5f * k, 4, 7);
            b.setColor(hex(0x357A38), true);
            b.sphere({0.7f * k, 2.7f * k, 0.3f * k}, 1.0f * k, 4, 6);
            b.sphere({-0.6f * k, 2.9f * k, -0.4f * k}, 1.0f * k, 4, 6);
        } else {
            b.setColor(hex(0x2E6B3A), true);
            // Each higher cone starts below the tip of the one under it: the first ends at 4.0 and
            // the second starts at 2.6, times k.
            b.cone({0, 1.4f * k, 0}, 3.0f * k, 2.6f * k, 8);
            b.setColor(hex(0x357A45), true);
            b.cone({0, 2.6f * k, 0}, 2.3f * k, 2.3f * k, 8);
            b.cone({0, 3.7f * k, 0}, 1.5f * k, 1.9f * k, 8);
        }
    });
}

Model buildPalm() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0x8B6B43));
        Vector3 p{0, 0, 0};
        for (int i = 0; i < 6; ++i) {
            // The sideways step grows with i, so the trunk bends more towards the top: 0.036 * (0
            // + 1 + 2 + 3 + 4 + 5) = 0.54 m over a height of 6 m.
            const Vector3 next = p + Vector3{0.12f * static_cast<float>(i) * 0.3f, 1.0f, 0};
            // Segments are 1.05 m tall on steps of 1 m, so they overlap and the bend leaves no
            // gaps.
            b.cylinder(p, 0.34f - 0.02f * static_cast<float>(i), 1.05f, 6, false);
            p = next;
        }
        b.setColor(hex(0x3F8F3A));
        for (int i = 0; i < 7; ++i) {
            const float a = 2 * Mathf::kPi * static_cast<float>(i) / 7.0f;
            const Vector3 dir{std::sin(a), 0, std::cos(a)};
            const Vector3 side{dir.z, 0, -dir.x};
            const Vector3 tip = p + dir * 2.6f + Vector3{0, -1.0f, 0};
            const Vector3 mid = p + dir * 1.3f + Vector3{0, 0.3f, 0};
            // Both faces, so leaves show from above and below.
            const Vector3 l = mid - side * 0.45f, r = mid + side * 0.45f;
            b.triangle(p, l, tip);
            b.triangle(p, tip, r);
            b.triangle(p, tip, l);
            b.triangle(p, r, tip);
        }
    });
}

Model buildCactus() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0x4E8B3A), true);
        b.cylinder({0, 0, 0}, 0.45f, 2.6f, 8);
        b.sphere({0, 2.6f, 0}, 0.225f, 3, 8);
        b.cylinder({0.55f, 1.1f, 0}, 0.3f, 1.0f, 8);
        // Spans x from 0.05 to 0.55, from inside the trunk to the middle of the arm, so both ends
        // are buried.
        b.box({0.3f, 1.15f, 0}, {0.5f, 0.25f, 0.25f});
        b.cylinder({-0.5f, 1.5f, 0}, 0.28f, 0.8f, 8);
        b.box({-0.28f, 1.55f, 0}, {0.45f, 0.22f, 0.22f});
    });
}

Model buildBush() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0x4A7F2E), true);
        // The spheres reach 0.1 to 0.2 m below y = 0, so the bush meets the ground without a gap.
        b.sphere({0, 0.5f, 0}, 0.7f, 4, 7);
        b.sphere({0.55f, 0.4f, 0.2f}, 0.5f, 4, 6);
        b.sphere({-0.5f, 0.35f, -0.15f}, 0.45f, 4, 6);
    });
}

Model buildRock(int variant) {
    return single([variant](MeshBuilder& b) {
        b.setColor(hex(variant % 2 ? 0xA1887F : 0x8D8D8D), true);
        // The scale acts on the sphere's centre too: it lies at 0.4 * 0.7 = 0.28 with a
        // half-height of 0.63, so the rock goes from -0.35 to 0.91.
        b.setTransform(glm::scale(Matrix4(1.0f), {1.3f, 0.7f, 1.0f}));
        b.sphere({0, 0.4f, 0}, 0.9f, 3, 6);
        b.setTransform(Matrix4(1.0f));
    });
}

Model buildDune() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0xE3C48A), true);
        // Gives half-axes of 12, 2.2 and 7 m and sinks the centre to -0.77, which leaves a mound
        // 1.43 m high above the ground.
        b.setTransform(glm::scale(Matrix4(1.0f), {12.0f, 2.2f, 7.0f}));
        b.sphere({0, -0.35f, 0}, 1.0f, 5, 10);
        b.setTransform(Matrix4(1.0f));
    });
}

Model buildBuilding(int variant) {
    static const std::array<uint32_t, 8> walls{0xD7CCC8, 0xB0BEC5, 0xF5E6CA, 0xCFD8DC,
                                               0xE6B89C, 0xC5CAE9, 0xF0D9B5, 0xBCAAA4};
    return single([variant](MeshBuilder& b) {
        // Variants from 8 up are low desert houses, 8 m square with one or two floors. Below 8 the
        // multipliers scatter the remainders, so neighbouring numbers look different: 3 has 2 + 21
        // % 9 = 5 floors, is 10 + 4 * 1.5 = 16 m wide, 10 + 3 = 13 m deep and 5 * 3.2 + 0.6 = 16.6
        // m high.
        const bool desert = variant >= 8;
        const size_t v = static_cast<size_t>(variant);
        const int floors = desert ? 1 + variant % 2 : 2 + static_cast<int>((v * 7) % 9);
        const float floorH = 3.2f;
        const float w = desert ? 8.0f : 10.0f + static_cast<float>((v * 3) % 5) * 1.5f;
        const float d = desert ? 8.0f : 10.0f + static_cast<float>((v * 5) % 4) * 1.0f;
        const float h = static_cast<float>(floors) * floorH + 0.6f;
        const Color wall = desert ? hex(0xE2C290) : hex(walls[v % walls.size()]);
        b.setColor(wall, true);
        b.box({0, h / 2, 0}, {w, h, d});
        b.setColor(shade(wall, 0.8f), true);
        b.box({0, h + 0.3f, 0}, {w + 0.3f, 0.6f, d + 0.3f});
        b.setColor(shade(wall, 0.7f));
        b.box({w * 0.2f, h + 1.0f, -d * 0.2f}, {2.0f, 1.4f, 2.0f});
        // Window rows on every side; outward quads just off the walls.
        const Color glass = desert ? hex(0x4E3B2A) : hex(0x3B5B7A);
        b.setColor(glass);
        // Lays the windows of one wall, `span` long, with `origin` in the middle of its foot.
        // `along` has to be the direction for which up x along gives `out`, such as -x for the +z
        // wall; with the opposite one the windows would face into the building.
        auto facade = [&](const Vector3& origin, const Vector3& along, const Vector3& out, float span) {
            // One column for each full 3 m of wall, and at least one. A 10 m wall has 3 columns of
            // 3.33 m with a window in the middle half of each: the first goes from -4.17 to -2.5.
            const int cols = std::max(1, static_cast<int>(span / 3.0f));
            const float step = span / static_cast<float>(cols);
            for (int f = 0; f < floors; ++f)
                for (int c = 0; c < cols; ++c) {
                    const float y0 = static_cast<float>(f) * floorH + 1.0f, y1 = y0 + 1.5f;
                    const float a = -span / 2 + step * static_cast<float>(c) + step * 0.25f;
                    const float e = a + step * 0.5f;
                    if (f == 0 && c == cols / 2) continue;  // the door goes here
                    // One centimetre off the wall, so that glass and wall do not share a plane and
                    // flicker.
                    const Vector3 base = origin + out * 0.01f;
                    b.quad(base + along * a + Vector3{0, y0, 0}, base + along * a + Vector3{0, y1, 0},
                           base + along * e + Vector3{0, y1, 0}, base + along * e + Vector3{0, y0, 0});
                }
        };
        // along x out: wound so the quads face `out` (checked per side).
        facade({0, 0, d / 2}, {-1, 0, 0}, {0, 0, 1}, w);
        facade({0, 0, -d / 2}, {1, 0, 0}, {0, 0, -1}, w);
        facade({w / 2, 0, 0}, {0, 0, 1}, {1, 0, 0}, d);
        facade({-w / 2, 0, 0}, {0, 0, -1}, {-1, 0, 0}, d);
        b.setColor(hex(0x5D4037));
        b.box({0, 1.1f, d / 2 + 0.02f}, {1.6f, 2.2f, 0.06f});
        // Variants 0, 3 and 6 get it. It reaches from the wall to 1.2 m out, above the door.
        if (!desert && variant % 3 == 0) {
            b.setColor(hex(0xC0392B));
            b.box({0, 2.9f, d / 2 + 0.6f}, {w * 0.8f, 0.15f, 1.2f});  // shop awning
        }
    });
}

Model buildShelter() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0x9AA5AE));
        for (float x : {-1.9f, 1.9f}) {
            b.box({x, 1.25f, -0.6f}, {0.1f, 2.5f, 0.1f});
            b.box({x, 1.25f, 0.6f}, {0.1f, 2.5f, 0.1f});
        }
        b.setColor(hex(0x1F6FB2), true);
        b.box({0, 2.55f, 0}, {4.2f, 0.14f, 1.6f});
        b.setColor(hex(0x8FB8D6));
        b.box({0, 1.35f, -0.65f}, {3.7f, 1.9f, 0.05f});
        b.setColor(hex(0x6D4C33));
        b.box({0, 0.5f, -0.35f}, {3.0f, 0.08f, 0.4f});
        b.box({0, 0.25f, -0.35f}, {0.1f, 0.5f, 0.3f});
        // Stop sign: pole and a yellow disc facing the road.
        b.setColor(hex(0x9AA5AE));
        b.cylinder({2.5f, 0, 0.7f}, 0.08f, 2.8f, 6);
        b.setTransform(translation({2.5f, 2.9f, 0.7f}) * rotationAbout({1, 0, 0}, 90));
        b.setColor(hex(0xF4D03F));
        b.cylinder({0, -0.03f, 0}, 0.6f, 0.06f, 12);
        b.setColor(hex(0x1F3A93));
        // 8 cm thick against the yellow disc's 6 cm, so the blue centre stands 1 cm out on both
        // faces.
        b.cylinder({0, -0.04f, 0}, 0.35f, 0.08f, 12);
        b.setTransform(Matrix4(1.0f));
    });
}

Model buildZone() {
    return single([](MeshBuilder& b) {
        // The marking of a stop's parking zone: 4 m across, 16 m along, painted lines.
        b.setColor(hex(0xFFD23F), true);
        const float hx = 2.0f, hz = 8.0f, t = 0.18f, y = 0.03f;
        b.box({-hx, y, 0}, {t, 0.02f, 2 * hz});
        b.box({hx, y, 0}, {t, 0.02f, 2 * hz});
        b.box({0, y, -hz}, {2 * hx, 0.02f, t});
        b.box({0, y, hz}, {2 * hx, 0.02f, t});
        // Seven diagonal bars, at z = -6 to 6. Turned by 45 degrees, a bar 5.4 m long reaches 2.7
        // * 0.707 = 1.91 to each side, which is the inner edge of the border (2 - 0.09). The end
        // bars meet the border at z = 7.91 in the same way.
        for (int i = 0; i < 7; ++i) {
            const float z = -hz + 2.0f + 2.0f * static_cast<float>(i);
            b.setTransform(translation({0, y, z}) * rotationAbout({0, 1, 0}, 45));
            b.box({0, 0, 0}, {0.14f, 0.02f, 2 * hx * 1.35f});
        }
        b.setTransform(Matrix4(1.0f));
    });
}

Model buildArrow() {
    return single([](MeshBuilder& b) {
        // Points along +Z: the way the bus must face.
        const std::array<Vector2, 7> outline{{{-0.35f, -1.5f},
                                              {0.35f, -1.5f},
                                              {0.35f, 0.2f},
                                              {0.9f, 0.2f},
                                              {0.0f, 1.5f},
                                              {-0.9f, 0.2f},
                                              {-0.35f, 0.2f}}};
        b.setColor(hex(0x2ECC71), true);
        // The outline is not convex: build it as the shaft and the head.
        const std::array<Vector2, 4> shaft{{outline[0], outline[1], outline[2], outline[6]}};
        const std::array<Vector2, 3> head{{outline[3], outline[4], outline[5]}};
        // The caps are fanned from the first corner, which needs a convex polygon. Corners 0, 1, 2
        // and 6 make a shaft 0.7 m wide from z = -1.5 to 0.2, where the head begins.
        b.prism(std::span<const Vector2>(shaft), 0.05f, 0.25f);
        // Head: counter-clockwise seen from above (x right, z up the page).
        const std::array<Vector2, 3> headCcw{{head[2], head[0], head[1]}};
        b.prism(std::span<const Vector2>(headCcw), 0.05f, 0.25f);
    });
}

Model buildCheckpoint() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0xF39C12), true);
        for (float x : {-5.0f, 5.0f})
            b.cylinder({x, 0, 0}, 0.4f, 6.0f, 10);
        for (int i = 0; i < 10; ++i) {
            b.setColor(i % 2 ? hex(0x111111) : hex(0xFFFFFF));
            // Ten blocks of 1 m fill the 10 m between the posts' centres, their tops level with
            // the posts at 6 m.
            b.box({-4.5f + static_cast<float>(i), 5.5f, 0}, {1.0f, 1.0f, 0.3f});
        }
    });
}

// A boom barrier: a post at the left and a striped boom across the road that lifts, hinged at
// the post, while the barrier is open.
Model buildGate() {
    Model m;
    {
        // The scope ends this builder before the boom is added, so it cannot be used on a part
        // that has moved.
        MeshBuilder post(m.addPart().mesh);
        post.setColor(hex(0x7F8C8D));
        post.box({-4.8f, 0.6f, 0}, {0.5f, 1.2f, 0.5f});
    }
    // Built after the post's part is done: adding a part moves the earlier ones.
    MeshBuilder boom(m.addPart(PartRole::Boom, {-4.55f, 1.0f, 0}, {0, 0, 1}).mesh);
    for (int i = 0; i < 9; ++i) {
        boom.setColor(i % 2 ? hex(0xE74C3C) : hex(0xFFFFFF), true);
        // The boom starts at x = -4.5, next to the hinge at -4.55 on the post's inner face, and
        // runs 9 m across. Its height of 1.0 matches the hinge, so it turns about its own middle
        // line.
        boom.box({-4.5f + static_cast<float>(i) + 0.5f, 1.0f, 0}, {1.0f, 0.18f, 0.18f});
    }
    finish(m);
    return m;
}

Model buildWater() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0x2F7FC1), true);
        b.plane({0, 0, 0}, 1.0f, 1.0f);
    });
}

Model buildRoad() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0xFFFFFF), true);
        // Two centimetres up, clear of ground laid at y = 0. The ribbon fits the texture's width
        // to the 9 m, so it keeps its proportions along the road.
        b.ribbon({0, 0.02f, 0}, 9.0f, 10.0f);
    });
}

Model buildTerrain() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0xFFFFFF), true);
        b.plane({0, 0, 0}, 1.0f, 1.0f);
    });
}

Model buildFence() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0x8D6E4E), true);
        for (float x : {-2.0f, 0.0f, 2.0f})
            b.box({x, 0.6f, 0}, {0.12f, 1.2f, 0.12f});
        // The rails end at the centres of the outer posts, so pieces set 4 m apart join up.
        b.box({0, 0.45f, 0}, {4.0f, 0.1f, 0.05f});
        b.box({0, 0.95f, 0}, {4.0f, 0.1f, 0.05f});
    });
}

Model buildBarrier() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0xBDBDBD), true);
        const std::array<Vector2, 4> profile{{{-0.3f, -1.0f}, {0.3f, -1.0f}, {0.3f, 1.0f}, {-0.3f, 1.0f}}};
        b.prism(std::span<const Vector2>(profile), 0, 0.3f);
        b.box({0, 0.55f, 0}, {0.25f, 0.5f, 2.0f});
        b.setColor(hex(0xE74C3C));
        // 2 cm wider than the wall, so the stripe stands 1 cm out from each long side.
        b.box({0, 0.75f, 0}, {0.27f, 0.1f, 2.0f});
    });
}

// A game-over obstacle: a crash block banded red and white on every side, with two amber warning
// lamps on top, so it reads as a hazard from afar. Built as a unit cube about its origin, so that
// stretched to an obstacle's box it fills exactly the volume that ends the level.
Model buildHazard() {
    return single([](MeshBuilder& b) {
        constexpr int kBands = 7;
        // The heights stack up to exactly one unit: base from -0.5 to -0.42, body to 0.3, lamp
        // feet to 0.36 and lenses to 0.5. Changing one means changing its neighbour, or the block
        // no longer fills the cube.
        constexpr float kBand = 1.0f / kBands, kBodyTop = 0.3f, kBodyBottom = -0.42f;
        const float height = kBodyTop - kBodyBottom, middle = (kBodyTop + kBodyBottom) * 0.5f;
        b.setColor(hex(0x37474F));
        b.box({0, (-0.5f + kBodyBottom) * 0.5f, 0}, {1.0f, kBodyBottom + 0.5f, 1.0f});
        b.setColor(hex(0xF5F5F5));
        b.box({0, middle, 0}, {0.96f, height, 0.96f});
        b.setColor(hex(0xD32F2F));
        // Odd bands red, both ends included, laid on each of the four sides over the white.
        constexpr float kSkin = 0.02f, kFace = 0.5f - kSkin * 0.5f;
        // Takes bands 0, 2, 4 and 6, centred at -0.429, -0.143, 0.143 and 0.429. A strip is 0.02
        // thick and centred 0.49 out, so it covers 0.48 to 0.5: it rests on the white block and
        // ends at the cube's face.
        for (int i = 0; i < kBands; i += 2) {
            const float at = -0.5f + (static_cast<float>(i) + 0.5f) * kBand;
            for (float side : {-kFace, kFace}) {
                b.box({at, middle, side}, {kBand, height, kSkin});
                b.box({side, middle, at}, {kSkin, height, kBand});
            }
        }
        b.setColor(hex(0x212121));
        for (float x : {-0.3f, 0.3f})
            b.cylinder({x, kBodyTop, 0}, 0.2f, 0.06f, 8);
        // The lamps' lenses, the brightest amber the palette has.
        b.setColor(hex(0xFFC107));
        for (float x : {-0.3f, 0.3f})
            b.cylinder({x, kBodyTop + 0.06f, 0}, 0.16f, 0.14f, 8);
    });
}

Model buildCone() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0xFF6F00), true);
        b.box({0, 0.02f, 0}, {0.5f, 0.04f, 0.5f});
        b.cone({0, 0.04f, 0}, 0.4f, 0.7f, 10);
        b.setColor(hex(0xFFFFFF));
        // The band is an open tube, 0.24 across where the cone is 0.223, so it just clears the
        // surface.
        b.cylinder({0, 0.35f, 0}, 0.24f, 0.1f, 10, false);
    });
}

Model buildLamp() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0x5F6A6A), true);
        b.cylinder({0, 0, 0}, 0.18f, 6.5f, 6);
        b.box({0, 6.4f, 0.9f}, {0.12f, 0.12f, 1.8f});
        b.setColor(hex(0xFFF3C4));
        b.box({0, 6.3f, 1.7f}, {0.35f, 0.12f, 0.6f});
    });
}

Model buildSign() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0x9AA5AE));
        b.cylinder({0, 0, 0}, 0.08f, 2.4f, 6);
        b.setColor(hex(0x1F6FB2), true);
        b.box({0, 2.6f, 0}, {1.0f, 0.8f, 0.06f});
        b.setColor(hex(0xFFFFFF));
        b.box({0, 2.6f, 0.035f}, {0.8f, 0.1f, 0.01f});
    });
}

Model buildFuelPump() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0xD32F2F), true);
        b.box({0, 0.9f, 0}, {0.8f, 1.8f, 0.5f});
        b.setColor(hex(0x212121));
        b.box({0, 1.3f, 0.26f}, {0.5f, 0.35f, 0.02f});
        b.setColor(hex(0xF5F5F5));
        b.box({0, 1.9f, 0}, {0.9f, 0.2f, 0.55f});
        b.setColor(hex(0x212121));
        b.box({0.45f, 0.8f, 0}, {0.08f, 0.9f, 0.08f});
    });
}

Model buildBench() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0x8D6E4E), true);
        b.box({0, 0.45f, 0}, {1.8f, 0.08f, 0.45f});
        b.box({0, 0.8f, -0.2f}, {1.8f, 0.35f, 0.06f});
        b.setColor(hex(0x424242));
        for (float x : {-0.8f, 0.8f})
            b.box({x, 0.22f, 0}, {0.08f, 0.45f, 0.4f});
    });
}

Model buildSteeringWheel() {
    Model m;
    m.parts.push_back({});
    ModelPart& p = m.parts.back();
    p.role = PartRole::Static;
    MeshBuilder b(p.mesh);
    // A wheel in the XY plane, facing the driver behind it (-Z).
    b.setColor(hex(0x15171A), true);
    // Twelve straight pieces make the rim, each turned 30 degrees further. At a radius of 0.2 they
    // meet along the middle line if each is at least 2 * 0.2 * tan(15) = 0.107 long, so 0.11
    // closes the ring.
    for (int i = 0; i < 12; ++i) {
        const float a = 360.0f * static_cast<float>(i) / 12.0f;
        b.setTransform(rotationAbout({0, 0, 1}, a));
        b.box({0, 0.2f, 0}, {0.11f, 0.04f, 0.04f});
    }
    b.setTransform(Matrix4(1.0f));
    b.box({0, 0, 0}, {0.38f, 0.04f, 0.03f});
    b.box({0, -0.1f, 0}, {0.04f, 0.2f, 0.03f});
    b.box({0, 0, 0.05f}, {0.1f, 0.1f, 0.08f});
    finish(m);
    return m;
}

Model buildWheel() {
    Model m;
    m.parts.push_back({});
    MeshBuilder b(m.parts.back().mesh);
    wheel(b, {0, 0, 0}, 1.0f, 0.35f);
    finish(m);
    return m;
}

Model buildDoor() {
    // A door leaf centred on its object, 1.2 m along z; it swings about its front (+Z) edge.
    Model m;
    m.parts.push_back({});
    ModelPart& p = m.parts.back();
    p.role = PartRole::Door;
    // The leaf is centred on the origin, so half its 1.2 m length puts the pivot on the edge.
    p.pivot = {0, 0, 0.6f};
    p.axis = {0, 1, 0};
    MeshBuilder b(p.mesh);
    b.setColor(hex(0xFFFFFF), true);
    b.box({0, 0, 0}, {0.05f, 2.2f, 1.2f});
    b.setColor(hex(0xB0B4B8));
    b.box({0.03f, 0, 0.55f}, {0.02f, 2.2f, 0.08f});
    b.box({0.03f, -0.2f, 0}, {0.02f, 0.06f, 1.1f});
    finish(m);
    return m;
}

Model buildPen() {
    return single([](MeshBuilder& b) {
        // A livestock pen: rails round a 10 m square, open at the front for the truck.
        b.setColor(hex(0xFFFFFF), true);
        const float h = 5.0f;
        // Steps of 2.5 are exact in float, so z does reach 5 and the last post is placed. The +z
        // side gets no rails and no posts between its corners: that is the opening.
        for (float x : {-h, h})
            for (float z = -h; z <= h; z += 2.5f)
                b.box({x, 0.6f, z}, {0.15f, 1.2f, 0.15f});
        for (float x = -h; x <= h; x += 2.5f)
            b.box({x, 0.6f, -h}, {0.15f, 1.2f, 0.15f});
        for (float y : {0.45f, 0.95f}) {
            b.box({-h, y, 0}, {0.08f, 0.1f, 2 * h});
            b.box({h, y, 0}, {0.08f, 0.1f, 2 * h});
            b.box({0, y, -h}, {2 * h, 0.1f, 0.08f});
        }
        b.setColor(hex(0xC8B27A));
        b.plane({0, 0.03f, 0}, 2 * h, 2 * h);
    });
}

Model buildBoxModel() {
    // Stands on y = 0, unlike the primitive box, which is centred on its origin. No colour is set,
    // so it keeps the builder's white and takes the material's colour.
    return single([](MeshBuilder& b) { b.box({0, 0.5f, 0}, {1, 1, 1}); });
}

Model skyModel() {
    // The model has no parts; the flag alone marks it as a sky.
    Model m;
    m.sky = true;
    return m;
}

Model withTexture(Model m, std::string texture, bool worldUv) {
    // `worldUv` is set for surfaces such as water, ground and kerbs and left off for the road,
    // whose ribbon already has coordinates fitted to its width.
    m.defaultTexture = std::move(texture);
    m.worldUv = worldUv;
    return m;
}

/// What a builder is given: the variant picked by the name's number (or the hint), the name's
/// suffix and, for a vehicle body, its look.
struct BuildArgs {
    // Not negative when it comes from named(), which raises lower values to 0; builders take
    // remainders of it to pick sizes, colours and looks.
    int variant;
    // May refer to a look that lives just for the call, so a builder must not keep it.
    const VehicleLook& look;
    std::string_view suffix = {};
};

using Builder = Model (*)(const BuildArgs&);

/// Every word a named mesh may start with, and what it builds.
constexpr std::array<std::pair<std::string_view, Builder>, MeshNames::kWords.size()> kBuilders{{
    {"sky", [](const BuildArgs&) { return skyModel(); }},
    {"skybox", [](const BuildArgs&) { return skyModel(); }},
    {"bus",
     [](const BuildArgs& a) {
         // "bus" and "bus_glass" share the word and differ in the suffix; any other suffix gives
         // the body.
         return a.suffix == "glass" ? BusModel::glass(a.look) : BusModel::body(a.look);
     }},
    {"truck", [](const BuildArgs&) { return TruckModel::build(); }},
    {"animaltruck", [](const BuildArgs&) { return TruckModel::build(); }},
    {"driver", [](const BuildArgs& a) { return FigureModel::build(a.variant, true); }},
    {"passenger", [](const BuildArgs& a) { return FigureModel::build(a.variant, false); }},
    {"pedestrian", [](const BuildArgs& a) { return FigureModel::build(a.variant, false); }},
    {"character", [](const BuildArgs& a) { return FigureModel::build(a.variant, false); }},
    {"person", [](const BuildArgs& a) { return FigureModel::build(a.variant, false); }},
    {"figure", [](const BuildArgs& a) { return FigureModel::build(a.variant, false); }},
    {"civilian", [](const BuildArgs& a) { return FigureModel::build(a.variant, false); }},
    {"man", [](const BuildArgs& a) { return FigureModel::build(a.variant, false); }},
    {"woman", [](const BuildArgs& a) { return FigureModel::build(a.variant, false); }},
    {"player", [](const BuildArgs& a) { return FigureModel::build(a.variant, false); }},
    {"animal", [](const BuildArgs& a) { return buildAnimal(a.variant); }},
    {"cow", [](const BuildArgs&) { return buildAnimal(0); }},
    {"sheep", [](const BuildArgs&) { return buildAnimal(1); }},
    {"goat", [](const BuildArgs&) { return buildAnimal(2); }},
    {"camel", [](const BuildArgs&) { return buildAnimal(3); }},
    {"tree", [](const BuildArgs& a) { return buildTree(a.variant); }},
    {"pine", [](const BuildArgs& a) { return buildTree(a.variant * 2 + 1); }},
    {"palm", [](const BuildArgs&) { return buildPalm(); }},
    {"cactus", [](const BuildArgs&) { return buildCactus(); }},
    {"bush", [](const BuildArgs&) { return buildBush(); }},
    {"rock", [](const BuildArgs& a) { return buildRock(a.variant); }},
    {"dune", [](const BuildArgs&) { return buildDune(); }},
    {"building", [](const BuildArgs& a) { return buildBuilding(a.variant); }},
    {"house", [](const BuildArgs& a) { return buildBuilding(a.variant); }},
    {"shop", [](const BuildArgs& a) { return buildBuilding(a.variant); }},
    {"tower", [](const BuildArgs& a) { return buildBuilding(a.variant); }},
    {"shelter", [](const BuildArgs&) { return buildShelter(); }},
    {"busstop", [](const BuildArgs&) { return buildShelter(); }},
    {"zone", [](const BuildArgs&) { return buildZone(); }},
    {"stopzone", [](const BuildArgs&) { return buildZone(); }},
    {"parking", [](const BuildArgs&) { return buildZone(); }},
    {"arrow", [](const BuildArgs&) { return buildArrow(); }},
    {"checkpoint", [](const BuildArgs&) { return buildCheckpoint(); }},
    {"gate", [](const BuildArgs&) { return buildGate(); }},
    {"water", [](const BuildArgs&) { return withTexture(buildWater(), "waves", true); }},
    {"road", [](const BuildArgs&) { return withTexture(buildRoad(), "road", false); }},
    {"terrain", [](const BuildArgs&) { return withTexture(buildTerrain(), "grass", true); }},
    {"ground", [](const BuildArgs&) { return withTexture(buildTerrain(), "grass", true); }},
    {"fence", [](const BuildArgs&) { return buildFence(); }},
    {"barrier", [](const BuildArgs&) { return buildBarrier(); }},
    {"hazard", [](const BuildArgs&) { return buildHazard(); }},
    {"cone", [](const BuildArgs&) { return buildCone(); }},
    {"lamp", [](const BuildArgs&) { return buildLamp(); }},
    {"streetlight", [](const BuildArgs&) { return buildLamp(); }},
    {"sign", [](const BuildArgs&) { return buildSign(); }},
    {"fuelpump", [](const BuildArgs&) { return buildFuelPump(); }},
    {"fuelstation", [](const BuildArgs&) { return buildFuelPump(); }},
    {"pump", [](const BuildArgs&) { return buildFuelPump(); }},
    {"bench", [](const BuildArgs&) { return buildBench(); }},
    {"door", [](const BuildArgs&) { return buildDoor(); }},
    {"pen", [](const BuildArgs&) { return buildPen(); }},
    {"steeringwheel", [](const BuildArgs&) { return buildSteeringWheel(); }},
    {"wheel", [](const BuildArgs&) { return buildWheel(); }},
    {"kerb", [](const BuildArgs&) { return withTexture(StreetModels::kerb(), "pavement", true); }},
    {"verge", [](const BuildArgs&) { return withTexture(StreetModels::verge(), "dirt", true); }},
    {"marking", [](const BuildArgs&) { return StreetModels::marking(); }},
    {"zebra", [](const BuildArgs&) { return StreetModels::crossing(); }},
    {"car", [](const BuildArgs& a) { return StreetModels::car(a.variant); }},
    {"roadsign", [](const BuildArgs& a) { return StreetModels::roadSign(a.variant); }},
    {"stopsign", [](const BuildArgs& a) { return StreetModels::stopSign(a.variant); }},
    {"crossingpost", [](const BuildArgs&) { return StreetModels::crossingPost(); }},
}};

// The builders cover the shared list of mesh names exactly, in its order.
constexpr bool buildsEveryMeshName() {
    // The array takes its size from kWords, so a missing entry leaves an empty word that fails
    // here, and an extra one does not compile. A word added to one list alone therefore stops the
    // build.
    for (std::size_t i = 0; i < kBuilders.size(); ++i)
        if (kBuilders[i].first != MeshNames::kWords[i]) return false;
    return true;
}
static_assert(buildsEveryMeshName(), "kBuilders must list the words of MeshNames::kWords, in order");

// Compares whole words, so "trees" does not find "tree". A word without a builder gives null, for
// which named() makes the box.
Builder builderFor(std::string_view word) {
    for (const auto& [w, build] : kBuilders)
        if (w == word) return build;
    return nullptr;
}

// The look a vehicle body is drawn with, as text for the cache key.
std::string lookKey(const VehicleLook& l) {
    // A field of the look that the bus builders read has to be part of this key: without it, two
    // buses that differ in that field alone would share the first one's mesh. Values are written
    // to three decimals, so smaller differences may share a model.
    const auto rgb = [](const Color& c) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f", c.r, c.g, c.b);
        return std::string(buf);
    };
    char size[64];
    std::snprintf(size, sizeof size, "%.3f,%.3f,%.3f", l.size.x, l.size.y, l.size.z);
    char axles[64];
    std::snprintf(axles, sizeof axles, "%.3f,%.3f,%.3f", l.frontAxle, l.rearAxle, l.wheelDiameter);
    // Each flag is a letter or a dash in a fixed place: a coach with a middle door and neither of
    // the others reads "c--m".
    return std::string(size) + ":" + rgb(l.body) + ":" + rgb(l.stripe) + ":" + rgb(l.windows) + ":" +
           (l.coach ? "c" : "-") + (l.doubleDeck ? "d" : "-") + (l.vanFront ? "v" : "-") +
           (l.middleDoor ? "m" : "-") + std::to_string(l.seatRows) + ":" + axles + ":" +
           std::to_string(l.routeNumber);
}

}  // namespace

bool MeshLibrary::knowsName(std::string_view name) {
    return builderFor(parseName(name).word) != nullptr;
}

std::vector<std::string_view> MeshLibrary::knownWords() {
    // The views point at string literals, so they stay valid after the call.
    std::vector<std::string_view> words;
    for (const auto& entry : kBuilders)
        words.push_back(entry.first);
    return words;
}

std::string MeshLibrary::primitiveKey(MeshKind kind, const Vector3& size) {
    char buf[96];
    // The leading # keeps primitives apart from named meshes in the shared cache, since a named
    // key starts with a letter or a slash. Sizes equal to three decimals share a mesh.
    std::snprintf(buf, sizeof buf, "#%d:%.3f:%.3f:%.3f", static_cast<int>(kind), size.x, size.y, size.z);
    return buf;
}

std::string MeshLibrary::namedKey(std::string_view name, int variantHint, const VehicleLook* look) {
    const ParsedName n = parseName(name);
    // A number in the name wins over the hint, and 0 counts as a number: "Tree0" with a hint of 5
    // is variant 0, while "Tree" is variant 5.
    const int variant = n.variant >= 0 ? n.variant : variantHint;
    std::string key = n.word + "/" + n.suffix + "/" + std::to_string(variant);
    // Only a vehicle body reads the look; every other mesh stays shared whatever look it carries.
    if (look && n.word == "bus") key += "/" + lookKey(*look);
    return key;
}

const Model& MeshLibrary::primitive(MeshKind kind, const Vector3& size) {
    // The size is built into the mesh, not left to a later scale, so a box's texture repeats stay
    // in metres. Each size therefore has its own entry.
    const std::string key = primitiveKey(kind, size);
    if (auto it = m_models.find(key); it != m_models.end()) return *it->second;
    auto model = std::make_unique<Model>();
    model->parts.push_back({});
    MeshBuilder b(model->parts.back().mesh);
    switch (kind) {
        case MeshKind::Box:
            b.box({0, 0, 0}, size);
            break;
        case MeshKind::Cylinder:
            // The cylinder is built up from its base, so it starts half its height down to be
            // centred. size.x is the diameter and size.z is not used.
            b.cylinder({0, -size.y / 2, 0}, size.x, size.y, 16);
            break;
        case MeshKind::Sphere:
            b.sphere({0, 0, 0}, size.x / 2, 8, 14);
            break;
        case MeshKind::Plane:
            b.plane({0, 0, 0}, size.x, size.z);
            break;
        case MeshKind::Ribbon:
            b.ribbon({0, 0, 0}, size.x, size.z);
            break;
        // These kinds have no shape here, so the model keeps one part with an empty mesh and zero
        // bounds.
        case MeshKind::None:
        case MeshKind::Named:
            break;
    }
    finish(*model);
    // Taken before the pointer moves into the cache: the move empties `model` but leaves the
    // object where it is.
    const Model& ref = *model;
    m_models.emplace(key, std::move(model));
    return ref;
}

const Model& MeshLibrary::named(std::string_view name, int variantHint, const VehicleLook* look) {
    const std::string key = namedKey(name, variantHint, look);
    if (auto it = m_models.find(key); it != m_models.end()) return *it->second;
    const ParsedName n = parseName(name);
    // A negative hint builds variant 0, which keeps the builders' remainders in range.
    const int variant = std::max(0, n.variant >= 0 ? n.variant : variantHint);
    // insert() tells whether the name is new, so an unknown name asked for with several hints
    // warns once.
    if (!knowsName(name) && m_warned.insert(std::string(name)).second)
        Log::warning("RENDER: no mesh is made for the name \"" + std::string(name) + "\"; drawing a box");
    const Builder build = builderFor(n.word);
    // Used when no look is passed. It has to outlive the build call, because BuildArgs holds a
    // reference to it.
    const VehicleLook plain;
    auto model =
        std::make_unique<Model>(build ? build({variant, look ? *look : plain, n.suffix}) : buildBoxModel());
    const Model& ref = *model;
    m_models.emplace(key, std::move(model));
    return ref;
}

}  // namespace br
