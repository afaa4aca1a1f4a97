#include "art/MeshLibrary.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "art/FigureModel.h"
#include "art/MeshBuilder.h"
#include "art/StreetModels.h"
#include "platform/core/Log.h"
#include "platform/render/MeshNames.h"

namespace br {

namespace {

struct ParsedName {
    std::string word;
    std::string suffix;
    int variant = -1;
};

// "Bus3" -> word "bus", variant 3; "sky_rain" -> word "sky", suffix "rain".
ParsedName parseName(std::string_view name) {
    ParsedName p;
    size_t i = 0;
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
    if (digits < rest.size()) p.variant = std::atoi(rest.c_str() + digits);
    p.suffix = rest.substr(0, digits);
    while (!p.suffix.empty() && !std::isalnum(static_cast<unsigned char>(p.suffix.back())))
        p.suffix.pop_back();
    return p;
}

Color hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

Color shade(const Color& c, float k) {
    return {Mathf::clamp01(c.r * k), Mathf::clamp01(c.g * k), Mathf::clamp01(c.b * k), c.a};
}

Matrix4 translation(const Vector3& t) {
    return glm::translate(Matrix4(1.0f), t);
}

Matrix4 rotationAbout(const Vector3& axis, float degrees) {
    return glm::rotate(Matrix4(1.0f), degrees * Mathf::kDeg2Rad, axis);
}

/// Adds a part to a model and gives a builder for it.
struct PartMaker {
    Model& model;
    ModelPart& add(PartRole role = PartRole::Static, Vector3 pivot = {0, 0, 0}, Vector3 axis = {1, 0, 0}) {
        model.parts.push_back({});
        ModelPart& p = model.parts.back();
        p.role = role;
        p.pivot = pivot;
        p.axis = axis;
        return p;
    }
};

void finish(Model& m) {
    for (ModelPart& p : m.parts)
        p.mesh.updateBounds();
}

// A wheel lying along X: tyre and hub, centred on `c`.
void wheel(MeshBuilder& b, const Vector3& c, float diameter, float width) {
    const Matrix4 saved = b.transform();
    b.setTransform(saved * translation(c) * rotationAbout({0, 0, 1}, 90) * translation({0, -width / 2, 0}));
    b.setColor(hex(0x202226));
    b.cylinder({0, 0, 0}, diameter, width, 12);
    b.setColor(hex(0xB8BCC2));
    b.cylinder({0, -0.01f, 0}, diameter * 0.55f, width + 0.02f, 8);
    b.setTransform(saved);
}

// --- Buses ------------------------------------------------------------------------------

/// A vehicle look with the derived names the bus builder reads.
struct BusStyle {
    float length, width, height;
    Color body, stripe, windows;
    bool coach, doubleDeck, vanFront, middleDoor;
    int seatRows;

    explicit BusStyle(const VehicleLook& look)
        : length(look.size.z),
          width(look.size.x),
          height(look.size.y),
          body(look.body),
          stripe(look.stripe),
          windows(look.windows),
          coach(look.coach),
          doubleDeck(look.doubleDeck),
          vanFront(look.vanFront),
          middleDoor(look.middleDoor),
          seatRows(std::max(1, look.seatRows)) {}
};

void windowRow(MeshBuilder& b, float side, float zFrom, float zTo, float y0, float y1, const BusStyle& s,
               float skipFrom, float skipTo) {
    const float x = side * (s.width / 2 + 0.004f);
    const int panes = std::max(1, static_cast<int>((zTo - zFrom) / 1.5f));
    const float step = (zTo - zFrom) / static_cast<float>(panes);
    for (int i = 0; i < panes; ++i) {
        const float a = zFrom + step * static_cast<float>(i) + 0.06f;
        const float c = a + step - 0.12f;
        if (c > skipFrom && a < skipTo) continue;
        b.setColor(s.windows);
        // Outward-facing glass only: from inside the bus the windows are open to the view.
        if (side > 0)
            b.quad({x, y0, a}, {x, y1, a}, {x, y1, c}, {x, y0, c});
        else
            b.quad({x, y0, c}, {x, y1, c}, {x, y1, a}, {x, y0, a});
        b.setColor(s.body);
        b.box({side * (s.width / 2 - 0.03f), (y0 + y1) / 2, c + 0.06f}, {0.06f, y1 - y0, 0.12f});
    }
    b.setColor(s.body);
    b.box({side * (s.width / 2 - 0.03f), (y0 + y1) / 2, zFrom + 0.03f}, {0.06f, y1 - y0, 0.06f});
}

Model buildBus(const VehicleLook& look) {
    const BusStyle s(look);
    Model m;
    PartMaker parts{m};
    const float L = s.length, W = s.width, H = s.height, hw = W / 2, front = L / 2, back = -L / 2;
    const float floorY = s.coach ? 0.9f : 0.45f;
    const float winLo = s.coach ? 1.7f : 1.25f;
    const float winHi = s.doubleDeck ? H - 1.45f : H - 0.45f;
    const float wheelD = s.coach ? 1.05f : (L < 8 ? 0.8f : 1.0f);
    const float frontAxle = front - (L < 8 ? 1.3f : 2.4f), rearAxle = back + (L < 8 ? 1.5f : 2.9f);
    const float doorFront = front - 0.35f, doorBack = front - 1.45f;
    const float midDoorFront = 0.6f, midDoorBack = -0.6f;

    ModelPart& shell = parts.add();
    MeshBuilder b(shell.mesh);
    b.setColor(s.body);
    // Floor and roof slabs, walls as thin boxes so the body reads right from inside as well.
    b.box({0, floorY - 0.1f, 0}, {W, 0.2f, L});
    b.setColor(shade(s.body, 0.95f));
    b.box({0, H - 0.08f, 0}, {W - 0.04f, 0.16f, L - 0.1f});
    b.setColor(hex(0xC9CCD1));
    b.box({0, H + 0.12f, back + L * 0.35f}, {1.4f, 0.24f, 2.2f});  // roof air unit
    b.setColor(s.body);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (hw - 0.03f);
        auto wall = [&](float y0, float y1, float z0, float z1) {
            if (z1 > z0) b.box({x, (y0 + y1) / 2, (z0 + z1) / 2}, {0.06f, y1 - y0, z1 - z0});
        };
        // Lower wall and the band above the windows, with the door openings left out on the right.
        const bool right = side > 0;
        const float lowTop = winLo, bandLo = winHi;
        if (right) {
            wall(0.3f, lowTop, back, s.middleDoor ? midDoorBack : doorBack);
            if (s.middleDoor) wall(0.3f, lowTop, midDoorFront, doorBack);
            wall(0.3f, lowTop, doorFront, front - 0.05f);
        } else {
            wall(0.3f, lowTop, back, front - 0.05f);
        }
        wall(bandLo, H - 0.14f, back, front - 0.05f);
        if (s.doubleDeck) wall(winHi, winHi + 0.25f, back, front - 0.05f);
        // Stripe along the lower wall.
        b.setColor(s.stripe);
        const float sx = side * (hw + 0.002f);
        const float y0 = winLo - 0.42f, y1 = winLo - 0.18f;
        auto stripe = [&](float z0, float z1) {
            if (z1 <= z0) return;
            if (right)
                b.quad({sx, y0, z0}, {sx, y1, z0}, {sx, y1, z1}, {sx, y0, z1});
            else
                b.quad({sx, y0, z1}, {sx, y1, z1}, {sx, y1, z0}, {sx, y0, z0});
        };
        if (right) {
            stripe(back, s.middleDoor ? midDoorBack : doorBack);
            if (s.middleDoor) stripe(midDoorFront, doorBack);
            stripe(doorFront, front);
        } else {
            stripe(back, front);
        }
        b.setColor(s.body);
        // Windows between pillars.
        const float skipA = right ? doorBack : 1e9f, skipB = right ? doorFront : 1e9f;
        windowRow(b, side, back + 0.3f, front - 0.3f, winLo, winHi - 0.05f, s, skipA, skipB);
        if (s.doubleDeck)
            windowRow(b, side, back + 0.3f, front - 0.3f, winHi + 0.3f, H - 0.25f, s, 1e9f, 1e9f);
        // Mirrors.
        b.setColor(hex(0x1C1C1C));
        b.box({side * (hw + 0.25f), H - 1.1f, front - 0.1f}, {0.08f, 0.35f, 0.08f});
        b.box({side * (hw + 0.15f), H - 0.75f, front - 0.1f}, {0.3f, 0.06f, 0.06f});
        b.setColor(s.body);
    }
    // Front: lower panel, windscreen, sign band; rear: wall with a window.
    const float screenLo = s.coach ? 1.3f : (s.vanFront ? 1.35f : 1.0f);
    b.box({0, (0.3f + screenLo) / 2, front - 0.04f}, {W, screenLo - 0.3f, 0.08f});
    if (s.vanFront) {
        b.box({0, 0.75f, front + 0.35f}, {W - 0.1f, 0.9f, 0.7f});
        b.setColor(shade(s.body, 0.9f));
        b.box({0, 1.22f, front + 0.3f}, {W - 0.2f, 0.06f, 0.6f});
    }
    b.setColor(s.windows);
    const float fz = front + 0.004f;
    b.quad({hw - 0.08f, screenLo, fz}, {hw - 0.08f, H - 0.5f, fz}, {-hw + 0.08f, H - 0.5f, fz},
           {-hw + 0.08f, screenLo, fz});
    b.setColor(hex(0x111111));
    b.box({0, H - 0.3f, front - 0.04f}, {W, 0.4f, 0.08f});
    b.setColor(hex(0xFFB000));
    b.quad({0.8f, H - 0.42f, fz + 0.002f}, {0.8f, H - 0.2f, fz + 0.002f}, {-0.8f, H - 0.2f, fz + 0.002f},
           {-0.8f, H - 0.42f, fz + 0.002f});
    b.setColor(s.body);
    b.box({0, (0.3f + H) / 2, back + 0.04f}, {W, H - 0.3f, 0.08f});
    b.setColor(s.windows);
    const float bz = back - 0.004f;
    b.quad({-hw + 0.3f, winLo + 0.2f, bz}, {-hw + 0.3f, winHi - 0.1f, bz}, {hw - 0.3f, winHi - 0.1f, bz},
           {hw - 0.3f, winLo + 0.2f, bz});
    b.setColor(s.stripe);
    b.quad({-hw, winLo - 0.42f, bz}, {-hw, winLo - 0.18f, bz}, {hw, winLo - 0.18f, bz},
           {hw, winLo - 0.42f, bz});
    // Bumpers and lights.
    b.setColor(hex(0x2B2B2B));
    b.box({0, 0.42f, front + (s.vanFront ? 0.72f : 0.06f)}, {W + 0.04f, 0.28f, 0.14f});
    b.box({0, 0.42f, back - 0.06f}, {W + 0.04f, 0.28f, 0.14f});
    b.box({0, 0.32f, 0}, {W - 0.3f, 0.25f, L - 1.0f});  // skirt and chassis under the floor
    b.setColor(hex(0xFFF6D5));
    for (float side : {-1.0f, 1.0f})
        b.box({side * (hw - 0.35f), 0.72f, front + (s.vanFront ? 0.7f : 0.02f)}, {0.4f, 0.18f, 0.06f});
    b.setColor(hex(0xD0201A));
    for (float side : {-1.0f, 1.0f})
        b.box({side * (hw - 0.25f), 0.9f, back - 0.02f}, {0.25f, 0.4f, 0.06f});
    if (s.coach) {
        // Luggage bay doors along the lower sides.
        b.setColor(shade(s.body, 0.8f));
        for (float side : {-1.0f, 1.0f})
            for (int i = 0; i < 3; ++i)
                b.box({side * (hw + 0.005f), 0.75f, -1.5f + 1.7f * static_cast<float>(i) - 1.0f},
                      {0.01f, 0.55f, 1.4f});
    }

    // Interior: dashboard, driver seat, passenger seats.
    ModelPart& inside = parts.add();
    MeshBuilder in(inside.mesh);
    in.setColor(hex(0x3A3F44));
    in.box({0, floorY + 0.02f, 0}, {W - 0.15f, 0.04f, L - 0.3f});
    in.setColor(hex(0x262A2E));
    in.box({0, screenLo - 0.15f, front - 0.35f}, {W - 0.2f, 0.3f, 0.5f});
    in.setColor(hex(0x31506E));
    const float seatW = (W - 0.8f) / 2;
    in.box({-hw + 0.55f, floorY + 0.35f, front - 1.6f}, {0.6f, 0.5f, 0.55f});
    in.box({-hw + 0.55f, floorY + 0.85f, front - 1.85f}, {0.6f, 0.8f, 0.12f});
    const float rowStart = front - 2.6f, rowStep = (L - 3.8f) / static_cast<float>(s.seatRows);
    for (int r = 0; r < s.seatRows; ++r) {
        const float z = rowStart - rowStep * static_cast<float>(r);
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (hw - 0.15f - seatW / 2);
            in.setColor(hex(0x2E6DA4));
            in.box({x, floorY + 0.25f, z}, {seatW, 0.12f, 0.5f});
            in.box({x, floorY + 0.6f, z - 0.25f}, {seatW, 0.7f, 0.1f});
        }
    }

    // Doors: leaves hinged at their front edge on the right side; they swing out and back.
    auto door = [&](float zFront, float zBack) {
        const Vector3 hinge{hw + 0.02f, 0, zFront};
        ModelPart& d = parts.add(PartRole::Door, hinge, {0, 1, 0});
        MeshBuilder db(d.mesh);
        const float x = hw + 0.02f;
        db.setColor(shade(s.body, 0.9f));
        db.box({x, (0.35f + winHi) / 2, (zFront + zBack) / 2}, {0.05f, winHi - 0.35f, zFront - zBack});
        db.setColor(s.windows);
        const float gx = x + 0.03f;
        db.quad({gx, winLo - 0.6f, zBack + 0.12f}, {gx, winHi - 0.15f, zBack + 0.12f},
                {gx, winHi - 0.15f, zFront - 0.12f}, {gx, winLo - 0.6f, zFront - 0.12f});
    };
    door(doorFront, doorBack);
    if (s.middleDoor) door(midDoorFront, midDoorBack);

    // Road wheels (replaced by the vehicle's own wheel poses when the bus drives).
    for (float z : {frontAxle, rearAxle})
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 c{side * (hw - 0.3f), wheelD / 2, z};
            ModelPart& w = parts.add(PartRole::Wheel, c, {1, 0, 0});
            MeshBuilder wb(w.mesh);
            wheel(wb, c, wheelD, 0.35f);
        }
    finish(m);
    return m;
}

Model buildTruck() {
    Model m;
    PartMaker parts{m};
    ModelPart& body = parts.add();
    MeshBuilder b(body.mesh);
    const Color cab = hex(0xC0392B);
    b.setColor(hex(0x2B2B2B));
    b.box({0, 0.6f, 0}, {2.1f, 0.3f, 7.6f});
    b.setColor(cab);
    b.box({0, 1.55f, 2.9f}, {2.3f, 1.7f, 1.8f});
    b.box({0, 1.0f, 3.9f}, {2.3f, 0.7f, 0.4f});
    b.setColor(hex(0x1C2833));
    b.quad({1.05f, 1.65f, 3.81f}, {1.05f, 2.3f, 3.81f}, {-1.05f, 2.3f, 3.81f}, {-1.05f, 1.65f, 3.81f});
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 1.155f;
        if (side > 0)
            b.quad({x, 1.65f, 2.5f}, {x, 2.3f, 2.5f}, {x, 2.3f, 3.6f}, {x, 1.65f, 3.6f});
        else
            b.quad({x, 1.65f, 3.6f}, {x, 2.3f, 3.6f}, {x, 2.3f, 2.5f}, {x, 1.65f, 2.5f});
    }
    b.setColor(hex(0xFFF6D5));
    for (float side : {-1.0f, 1.0f})
        b.box({side * 0.8f, 0.95f, 4.11f}, {0.35f, 0.2f, 0.04f});
    // Livestock box: floor, slatted sides, open top rails.
    b.setColor(hex(0x8E6E4E));
    b.box({0, 0.85f, -1.0f}, {2.4f, 0.2f, 5.4f});
    for (int i = 0; i < 4; ++i) {
        const float y = 1.2f + 0.42f * static_cast<float>(i);
        b.setColor(i % 2 ? hex(0xA0825F) : hex(0x7A5C3E));
        for (float side : {-1.0f, 1.0f})
            b.box({side * 1.17f, y, -1.0f}, {0.06f, 0.22f, 5.4f});
        b.box({0, y, -3.67f}, {2.4f, 0.22f, 0.06f});
        b.box({0, y, 1.67f}, {2.4f, 0.22f, 0.06f});
    }
    b.setColor(hex(0x5D4330));
    for (float z : {-3.65f, -1.8f, 0.0f, 1.65f})
        for (float side : {-1.0f, 1.0f})
            b.box({side * 1.17f, 1.75f, z}, {0.1f, 1.8f, 0.1f});
    b.setColor(hex(0xD0201A));
    for (float side : {-1.0f, 1.0f})
        b.box({side * 0.9f, 0.7f, -3.72f}, {0.25f, 0.2f, 0.04f});
    for (float z : {2.8f, -2.6f})
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 c{side * 0.95f, 0.5f, z};
            ModelPart& w = parts.add(PartRole::Wheel, c, {1, 0, 0});
            MeshBuilder wb(w.mesh);
            wheel(wb, c, 1.0f, 0.35f);
        }
    finish(m);
    return m;
}

// --- Figures ----------------------------------------------------------------------------

Model buildAnimal(int variant) {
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
    PartMaker parts{m};
    const float legH = k.height * 0.5f, bodyH = k.height * 0.35f, L = k.length;
    ModelPart& body = parts.add();
    MeshBuilder b(body.mesh);
    b.setColor(k.body, true);
    b.box({0, legH + bodyH / 2, 0}, {L * 0.42f + (k.wool ? 0.15f : 0), bodyH + (k.wool ? 0.1f : 0), L});
    if (k.patches) {
        b.setColor(hex(0x222222));
        b.box({L * 0.215f, legH + bodyH * 0.6f, 0.2f}, {0.02f, bodyH * 0.5f, L * 0.3f});
        b.box({-L * 0.215f, legH + bodyH * 0.4f, -0.3f}, {0.02f, bodyH * 0.5f, L * 0.25f});
    }
    if (k.hump) {
        b.setColor(k.body);
        b.sphere({0, legH + bodyH, 0}, bodyH * 0.55f, 4, 8);
    }
    b.setColor(k.head);
    const float neckY = legH + bodyH * (k.hump ? 1.4f : 0.9f);
    b.box({0, neckY, L / 2 + 0.12f}, {0.26f, 0.3f, 0.42f});
    b.setColor(k.body);
    b.box({0, legH + bodyH * 0.7f, -L / 2 - 0.05f}, {0.06f, 0.35f, 0.06f});  // tail
    if (variant % 4 == 0) {
        b.setColor(hex(0xDDD3B8));
        for (float side : {-1.0f, 1.0f})
            b.box({side * 0.14f, neckY + 0.2f, L / 2 + 0.05f}, {0.05f, 0.12f, 0.05f});
    }
    const std::array<PartRole, 4> roles{PartRole::LeftArm, PartRole::RightArm, PartRole::LeftLeg,
                                        PartRole::RightLeg};
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const float z = i < 2 ? L * 0.38f : -L * 0.38f;
        const Vector3 hip{side * L * 0.14f, legH, z};
        ModelPart& leg = parts.add(roles[static_cast<size_t>(i)], hip, {1, 0, 0});
        MeshBuilder lb(leg.mesh);
        lb.setColor(k.legs);
        lb.box({hip.x, legH / 2, z}, {0.14f, legH, 0.14f});
    }
    finish(m);
    return m;
}

// --- Scenery ----------------------------------------------------------------------------

Model single(const std::function<void(MeshBuilder&)>& make) {
    Model m;
    m.parts.push_back({});
    MeshBuilder b(m.parts.back().mesh);
    make(b);
    finish(m);
    return m;
}

Model buildTree(int variant) {
    return single([variant](MeshBuilder& b) {
        const float k = 0.85f + 0.1f * static_cast<float>(variant % 4);
        b.setColor(hex(0x6D4C33));
        b.cylinder({0, 0, 0}, 0.35f * k, 2.2f * k, 6);
        if (variant % 2 == 0) {
            b.setColor(hex(variant % 4 == 0 ? 0x3E8E41 : 0x4C9A2A), true);
            b.sphere({0, 3.2f * k, 0}, 1.5f * k, 4, 7);
            b.setColor(hex(0x357A38), true);
            b.sphere({0.7f * k, 2.7f * k, 0.3f * k}, 1.0f * k, 4, 6);
            b.sphere({-0.6f * k, 2.9f * k, -0.4f * k}, 1.0f * k, 4, 6);
        } else {
            b.setColor(hex(0x2E6B3A), true);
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
            const Vector3 next = p + Vector3{0.12f * static_cast<float>(i) * 0.3f, 1.0f, 0};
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
        b.box({0.3f, 1.15f, 0}, {0.5f, 0.25f, 0.25f});
        b.cylinder({-0.5f, 1.5f, 0}, 0.28f, 0.8f, 8);
        b.box({-0.28f, 1.55f, 0}, {0.45f, 0.22f, 0.22f});
    });
}

Model buildBush() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0x4A7F2E), true);
        b.sphere({0, 0.5f, 0}, 0.7f, 4, 7);
        b.sphere({0.55f, 0.4f, 0.2f}, 0.5f, 4, 6);
        b.sphere({-0.5f, 0.35f, -0.15f}, 0.45f, 4, 6);
    });
}

Model buildRock(int variant) {
    return single([variant](MeshBuilder& b) {
        b.setColor(hex(variant % 2 ? 0xA1887F : 0x8D8D8D), true);
        b.setTransform(glm::scale(Matrix4(1.0f), {1.3f, 0.7f, 1.0f}));
        b.sphere({0, 0.4f, 0}, 0.9f, 3, 6);
        b.setTransform(Matrix4(1.0f));
    });
}

Model buildDune() {
    return single([](MeshBuilder& b) {
        b.setColor(hex(0xE3C48A), true);
        b.setTransform(glm::scale(Matrix4(1.0f), {12.0f, 2.2f, 7.0f}));
        b.sphere({0, -0.35f, 0}, 1.0f, 5, 10);
        b.setTransform(Matrix4(1.0f));
    });
}

Model buildBuilding(int variant) {
    static const std::array<uint32_t, 8> walls{0xD7CCC8, 0xB0BEC5, 0xF5E6CA, 0xCFD8DC,
                                               0xE6B89C, 0xC5CAE9, 0xF0D9B5, 0xBCAAA4};
    return single([variant](MeshBuilder& b) {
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
        auto facade = [&](const Vector3& origin, const Vector3& along, const Vector3& out, float span) {
            const int cols = std::max(1, static_cast<int>(span / 3.0f));
            const float step = span / static_cast<float>(cols);
            for (int f = 0; f < floors; ++f)
                for (int c = 0; c < cols; ++c) {
                    const float y0 = static_cast<float>(f) * floorH + 1.0f, y1 = y0 + 1.5f;
                    const float a = -span / 2 + step * static_cast<float>(c) + step * 0.25f;
                    const float e = a + step * 0.5f;
                    if (f == 0 && c == cols / 2) continue;  // the door goes here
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
            b.box({-4.5f + static_cast<float>(i), 5.5f, 0}, {1.0f, 1.0f, 0.3f});
        }
    });
}

// A boom barrier: a post at the left and a striped boom across the road that lifts, hinged at
// the post, while the barrier is open.
Model buildGate() {
    Model m;
    PartMaker parts{m};
    {
        MeshBuilder post(parts.add().mesh);
        post.setColor(hex(0x7F8C8D));
        post.box({-4.8f, 0.6f, 0}, {0.5f, 1.2f, 0.5f});
    }
    // Built after the post's part is done: adding a part moves the earlier ones.
    MeshBuilder boom(parts.add(PartRole::Boom, {-4.55f, 1.0f, 0}, {0, 0, 1}).mesh);
    for (int i = 0; i < 9; ++i) {
        boom.setColor(i % 2 ? hex(0xE74C3C) : hex(0xFFFFFF), true);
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
        b.box({0, 0.75f, 0}, {0.27f, 0.1f, 2.0f});
    });
}

// A game-over obstacle: a crash block banded red and white on every side, with two amber warning
// lamps on top, so it reads as a hazard from afar. Built as a unit cube about its origin, so that
// stretched to an obstacle's box it fills exactly the volume that ends the level.
Model buildHazard() {
    return single([](MeshBuilder& b) {
        constexpr int kBands = 7;
        constexpr float kBand = 1.0f / kBands, kBodyTop = 0.3f, kBodyBottom = -0.42f;
        const float height = kBodyTop - kBodyBottom, middle = (kBodyTop + kBodyBottom) * 0.5f;
        b.setColor(hex(0x37474F));
        b.box({0, (-0.5f + kBodyBottom) * 0.5f, 0}, {1.0f, kBodyBottom + 0.5f, 1.0f});
        b.setColor(hex(0xF5F5F5));
        b.box({0, middle, 0}, {0.96f, height, 0.96f});
        b.setColor(hex(0xD32F2F));
        // Odd bands red, both ends included, laid on each of the four sides over the white.
        constexpr float kSkin = 0.02f, kFace = 0.5f - kSkin * 0.5f;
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
    return single([](MeshBuilder& b) { b.box({0, 0.5f, 0}, {1, 1, 1}); });
}

Model skyModel() {
    Model m;
    m.sky = true;
    return m;
}

Model withTexture(Model m, std::string texture, bool worldUv) {
    m.defaultTexture = std::move(texture);
    m.worldUv = worldUv;
    return m;
}

/// What a builder is given: the variant picked by the name's number (or the hint) and, for a
/// vehicle body, its look.
struct BuildArgs {
    int variant;
    const VehicleLook& look;
};

using Builder = Model (*)(const BuildArgs&);

/// Every word a named mesh may start with, and what it builds.
constexpr std::array<std::pair<std::string_view, Builder>, MeshNames::kWords.size()> kBuilders{{
    {"sky", [](const BuildArgs&) { return skyModel(); }},
    {"skybox", [](const BuildArgs&) { return skyModel(); }},
    {"bus", [](const BuildArgs& a) { return buildBus(a.look); }},
    {"truck", [](const BuildArgs&) { return buildTruck(); }},
    {"animaltruck", [](const BuildArgs&) { return buildTruck(); }},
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
    for (std::size_t i = 0; i < kBuilders.size(); ++i)
        if (kBuilders[i].first != MeshNames::kWords[i]) return false;
    return true;
}
static_assert(buildsEveryMeshName(), "kBuilders must list the words of MeshNames::kWords, in order");

Builder builderFor(std::string_view word) {
    for (const auto& [w, build] : kBuilders)
        if (w == word) return build;
    return nullptr;
}

// The look a vehicle body is drawn with, as text for the cache key.
std::string lookKey(const VehicleLook& l) {
    const auto rgb = [](const Color& c) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f", c.r, c.g, c.b);
        return std::string(buf);
    };
    char size[64];
    std::snprintf(size, sizeof size, "%.3f,%.3f,%.3f", l.size.x, l.size.y, l.size.z);
    return std::string(size) + ":" + rgb(l.body) + ":" + rgb(l.stripe) + ":" + rgb(l.windows) + ":" +
           (l.coach ? "c" : "-") + (l.doubleDeck ? "d" : "-") + (l.vanFront ? "v" : "-") +
           (l.middleDoor ? "m" : "-") + std::to_string(l.seatRows);
}

}  // namespace

bool MeshLibrary::knowsName(std::string_view name) {
    return builderFor(parseName(name).word) != nullptr;
}

std::vector<std::string_view> MeshLibrary::knownWords() {
    std::vector<std::string_view> words;
    for (const auto& entry : kBuilders)
        words.push_back(entry.first);
    return words;
}

std::string MeshLibrary::primitiveKey(MeshKind kind, const Vector3& size) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "#%d:%.3f:%.3f:%.3f", static_cast<int>(kind), size.x, size.y, size.z);
    return buf;
}

std::string MeshLibrary::namedKey(std::string_view name, int variantHint, const VehicleLook* look) {
    const ParsedName n = parseName(name);
    const int variant = n.variant >= 0 ? n.variant : variantHint;
    std::string key = n.word + "/" + n.suffix + "/" + std::to_string(variant);
    // Only a vehicle body reads the look; every other mesh stays shared whatever look it carries.
    if (look && n.word == "bus") key += "/" + lookKey(*look);
    return key;
}

const Model& MeshLibrary::primitive(MeshKind kind, const Vector3& size) {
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
        case MeshKind::None:
        case MeshKind::Named:
            break;
    }
    finish(*model);
    const Model& ref = *model;
    m_models.emplace(key, std::move(model));
    return ref;
}

const Model& MeshLibrary::named(std::string_view name, int variantHint, const VehicleLook* look) {
    const std::string key = namedKey(name, variantHint, look);
    if (auto it = m_models.find(key); it != m_models.end()) return *it->second;
    const ParsedName n = parseName(name);
    const int variant = std::max(0, n.variant >= 0 ? n.variant : variantHint);
    if (!knowsName(name) && m_warned.insert(std::string(name)).second)
        Log::warning("RENDER: no mesh is made for the name \"" + std::string(name) + "\"; drawing a box");
    const Builder build = builderFor(n.word);
    const VehicleLook plain;
    auto model = std::make_unique<Model>(build ? build({variant, look ? *look : plain}) : buildBoxModel());
    const Model& ref = *model;
    m_models.emplace(key, std::move(model));
    return ref;
}

}  // namespace br
