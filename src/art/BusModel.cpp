#include "art/BusModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "art/MeshBuilder.h"

namespace br {

namespace {

// Wall and skin thickness: the lining inside sits this far in from the paint.
constexpr float kWall = 0.05f;
// Width of a pillar between two side windows.
constexpr float kPillar = 0.12f;
// Bottom edge of the body panels (the skirt), metres above the road.
constexpr float kSkirt = 0.3f;

const Color kLining = hex(0x9AA0A8);
const Color kCeiling = hex(0xD5D8DC);
const Color kTrim = hex(0x26292D);
const Color kRubber = hex(0x1C1D20);

// A quad wound to face `out`: the side its first two edges' cross product points to is the one drawn.
void face(MeshBuilder& b, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
          const Vector3& out) {
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), out) >= 0)
        b.quad(p0, p1, p2, p3);
    else
        b.quad(p3, p2, p1, p0);
}

void tri(MeshBuilder& b, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& out) {
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), out) >= 0)
        b.triangle(p0, p1, p2);
    else
        b.triangle(p0, p2, p1);
}

/// The derived measures of a body built to a look: one place for every height and edge.
struct Frame {
    VehicleLook look;
    VehicleLayout lay;
    float length, width, height, hw, front, back;
    float roofRadius, shoulder;
    float winLo, winHi;
    // Upper deck windows (double-deckers): along the sides, and the foot of those at the front.
    float upLo = 0, upHi = 0, upFront = 0;
    // Where the body's upper front stands: a van's cab sits behind its bonnet.
    float cabFront;
    float wheelR, archR;
    int seatRows;

    explicit Frame(const VehicleLook& l) : look(l), lay(VehicleLayout::of(l)) {
        length = l.size.z;
        width = l.size.x;
        height = l.size.y;
        hw = width * 0.5f;
        front = length * 0.5f;
        back = -front;
        roofRadius = l.coach ? 0.38f : 0.3f;
        shoulder = height - roofRadius;
        winLo = l.coach ? 1.7f : (l.vanFront ? 1.35f : 1.25f);
        winHi = l.doubleDeck ? height - 1.45f : std::min(height - 0.5f, shoulder - 0.08f);
        if (l.doubleDeck) {
            upLo = height - 1.15f;
            upHi = std::min(height - 0.45f, shoulder - 0.05f);
            upFront = std::min(lay.screenTop + 0.3f, upHi - 0.3f);
        }
        cabFront = l.vanFront ? front - 0.35f : front;
        wheelR = l.wheelDiameter * 0.5f;
        archR = wheelR + 0.1f;
        seatRows = std::max(1, l.seatRows);
    }

    float archTop() const { return wheelR + archR; }
    std::array<float, 2> axles() const { return {look.frontAxle, look.rearAxle}; }
};

enum class SpanKind { Solid, Glass, Door, Arch };

struct Span {
    float z0, z1;
    SpanKind kind;
    float axle = 0;
};

// Cuts [from, to] at the given holes (sorted, inside it), filling what is left with `fill`.
std::vector<Span> cut(float from, float to, std::vector<Span> holes, SpanKind fill) {
    std::sort(holes.begin(), holes.end(), [](const Span& a, const Span& b) { return a.z0 < b.z0; });
    std::vector<Span> out;
    float at = from;
    for (const Span& h : holes) {
        const float z0 = std::max(h.z0, from), z1 = std::min(h.z1, to);
        if (z1 <= z0) continue;
        if (z0 > at + 1e-4f) out.push_back({at, z0, fill});
        out.push_back({z0, z1, h.kind, h.axle});
        at = z1;
    }
    if (to > at + 1e-4f) out.push_back({at, to, fill});
    return out;
}

// The spans of the lower wall of a side: panels, wheel arches and (kerb side) door openings.
std::vector<Span> lowerSpans(const Frame& f, bool kerb) {
    std::vector<Span> holes;
    for (float axle : f.axles())
        holes.push_back({axle - f.archR, axle + f.archR, SpanKind::Arch, axle});
    if (kerb)
        for (const DoorOpening& d : f.lay.doors)
            holes.push_back({d.zBack, d.zFront, SpanKind::Door});
    return cut(f.back, f.front, holes, SpanKind::Solid);
}

// A row of windows between `from` and `to` split into panes about 1.5 m long with pillars
// between them; door openings (kerb side, lower deck) interrupt it.
std::vector<Span> windowSpans(const Frame& f, float from, float to, bool withDoors) {
    std::vector<Span> holes;
    if (withDoors)
        for (const DoorOpening& d : f.lay.doors)
            holes.push_back({d.zBack - kPillar, d.zFront + kPillar, SpanKind::Door});
    std::vector<Span> out;
    for (const Span& s : cut(from, to, holes, SpanKind::Glass)) {
        if (s.kind != SpanKind::Glass) {
            // The pillars either side of a door, then the doorway itself.
            out.push_back({s.z0, s.z0 + kPillar, SpanKind::Solid});
            out.push_back({s.z0 + kPillar, s.z1 - kPillar, SpanKind::Door});
            out.push_back({s.z1 - kPillar, s.z1, SpanKind::Solid});
            continue;
        }
        const float len = s.z1 - s.z0;
        if (len < 0.5f) {
            out.push_back({s.z0, s.z1, SpanKind::Solid});
            continue;
        }
        const int panes = std::max(1, static_cast<int>(std::lround(len / 1.5f)));
        const float step = len / static_cast<float>(panes);
        for (int i = 0; i < panes; ++i) {
            const float a = s.z0 + step * static_cast<float>(i), c = a + step;
            out.push_back({a, a + kPillar * 0.5f, SpanKind::Solid});
            out.push_back({a + kPillar * 0.5f, c - kPillar * 0.5f, SpanKind::Glass});
            out.push_back({c - kPillar * 0.5f, c, SpanKind::Solid});
        }
    }
    return out;
}

// The window rows of a side: each row's height and its spans along the body.
struct WindowRow {
    float y0, y1;
    std::vector<Span> spans;
};

std::vector<WindowRow> windowRows(const Frame& f, bool kerb) {
    // The driver's side window runs up to the front corner pillar; the last pane stops short of
    // the back corner.
    const float from = f.back + 0.3f, to = f.cabFront - 0.12f;
    std::vector<WindowRow> rows{{f.winLo, f.winHi, windowSpans(f, from, to, kerb)}};
    if (f.look.doubleDeck) rows.push_back({f.upLo, f.upHi, windowSpans(f, from, to, false)});
    return rows;
}

/// Paints the shell: both faces of every panel, paint outside and lining inside.
struct Shell {
    MeshBuilder& b;
    const Frame& f;

    // A piece of side wall between z0 and z1; its bottom edge runs from yb0 to yb1, its top at yt.
    void side(float s, float z0, float z1, float yb0, float yb1, float yt, const Color& paint) {
        if (z1 - z0 < 1e-4f || yt <= std::min(yb0, yb1)) return;
        const float x = s * f.hw, xi = s * (f.hw - kWall);
        b.setColor(paint);
        face(b, {x, yb0, z0}, {x, yt, z0}, {x, yt, z1}, {x, yb1, z1}, {s, 0, 0});
        b.setColor(kLining);
        face(b, {xi, yb0, z0}, {xi, yt, z0}, {xi, yt, z1}, {xi, yb1, z1}, {-s, 0, 0});
    }

    // A piece of an end wall at z between x0..x1 and y0..y1, facing out along `dir` (+1 front).
    void end(float z, float dir, float x0, float x1, float y0, float y1, const Color& paint,
             bool lined = true) {
        if (x1 - x0 < 1e-4f || y1 - y0 < 1e-4f) return;
        b.setColor(paint);
        face(b, {x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}, {0, 0, dir});
        if (!lined) return;
        const float zi = z - dir * kWall;
        b.setColor(kLining);
        face(b, {x0, y0, zi}, {x0, y1, zi}, {x1, y1, zi}, {x1, y0, zi}, {0, 0, -dir});
    }

    // A flat strip laid on a side (the livery band), just proud of the paint.
    void band(float s, float z0, float z1, float y0, float y1, const Color& c) {
        if (z1 - z0 < 1e-4f || y1 <= y0) return;
        const float x = s * (f.hw + 0.003f);
        b.setColor(c);
        face(b, {x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z1}, {s, 0, 0});
    }
};

// The roof's cross-section: from the right shoulder over the top to the left one.
std::vector<Vector2> roofProfile(const Frame& f) {
    std::vector<Vector2> p;
    constexpr int kArc = 3;
    const float r = f.roofRadius;
    for (int i = 0; i <= kArc; ++i) {
        const float a = 0.5f * Mathf::kPi * static_cast<float>(i) / kArc;
        p.push_back({f.hw - r + r * std::cos(a), f.shoulder + r * std::sin(a)});
    }
    for (int i = 0; i <= kArc; ++i) {
        const float a = 0.5f * Mathf::kPi * (1 + static_cast<float>(i) / kArc);
        p.push_back({-f.hw + r + r * std::cos(a), f.shoulder + r * std::sin(a)});
    }
    return p;
}

void buildRoof(MeshBuilder& b, const Frame& f) {
    const std::vector<Vector2> p = roofProfile(f);
    const float z0 = f.back, z1 = f.cabFront;
    b.setColor(shade(f.look.body, 0.97f));
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const Vector2 mid = (p[i] + p[i + 1]) * 0.5f;
        const Vector3 out{mid.x, mid.y - (f.shoulder - f.roofRadius), 0};
        face(b, {p[i].x, p[i].y, z0}, {p[i + 1].x, p[i + 1].y, z0}, {p[i + 1].x, p[i + 1].y, z1},
             {p[i].x, p[i].y, z1}, out);
    }
    // The ends of the rounded part, fanned from the middle of the shoulder line.
    for (const auto& [z, dir] : {std::pair{z0, -1.0f}, std::pair{z1, 1.0f}}) {
        b.setColor(f.look.body);
        const Vector3 centre{0, f.shoulder, z};
        for (size_t i = 0; i + 1 < p.size(); ++i)
            tri(b, centre, {p[i].x, p[i].y, z}, {p[i + 1].x, p[i + 1].y, z}, {0, 0, dir});
    }
    // The ceiling inside, seen through the windows.
    b.setColor(kCeiling);
    const float y = f.shoulder - 0.02f, x = f.hw - kWall;
    face(b, {-x, y, z0}, {x, y, z0}, {x, y, z1}, {-x, y, z1}, {0, -1, 0});
    if (!f.look.coach) {
        // The heating and cooling unit on the roof, a third of the way from the back.
        b.setColor(hex(0xC9CCD1));
        b.box({0, f.height + 0.09f, f.back + f.length * 0.35f}, {1.4f, 0.18f, 2.0f});
        b.setColor(hex(0x8C9096));
        b.box({0, f.height + 0.185f, f.back + f.length * 0.35f}, {0.9f, 0.01f, 1.4f});
    }
}

// A seven-segment number, each segment a quad on an end face at z facing along `dir`.
void digits(MeshBuilder& b, int number, const Vector3& centre, float h, float dir) {
    if (number <= 0) return;
    static constexpr std::array<uint8_t, 10> kSegments{0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                       0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    std::vector<int> ds;
    for (int n = std::min(number, 99); n > 0; n /= 10)
        ds.insert(ds.begin(), n % 10);
    const float w = 0.6f * h, t = 0.17f * h, gap = 0.3f * h;
    const float total = static_cast<float>(ds.size()) * w + static_cast<float>(ds.size() - 1) * gap;
    // Seen from outside, +x is on the viewer's left at the front and on his right at the back.
    const float toRight = dir > 0 ? -1.0f : 1.0f;
    // Segments a..g as (u0, u1, v0, v1) in a digit's own frame, u to the right, v up.
    const std::array<std::array<float, 4>, 7> rects{{{-w / 2, w / 2, h / 2 - t, h / 2},
                                                     {w / 2 - t, w / 2, 0, h / 2},
                                                     {w / 2 - t, w / 2, -h / 2, 0},
                                                     {-w / 2, w / 2, -h / 2, -h / 2 + t},
                                                     {-w / 2, -w / 2 + t, -h / 2, 0},
                                                     {-w / 2, -w / 2 + t, 0, h / 2},
                                                     {-w / 2, w / 2, -t / 2, t / 2}}};
    b.setColor(hex(0xFFB52E));
    const float z = centre.z + dir * 0.006f;
    for (size_t i = 0; i < ds.size(); ++i) {
        const float u = -total / 2 + w / 2 + static_cast<float>(i) * (w + gap);
        for (size_t s = 0; s < 7; ++s) {
            if (!(kSegments[static_cast<size_t>(ds[i])] & (1u << s))) continue;
            const auto& r = rects[s];
            const float x0 = centre.x + toRight * (u + r[0]), x1 = centre.x + toRight * (u + r[1]);
            const float y0 = centre.y + r[2], y1 = centre.y + r[3];
            face(b, {x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}, {0, 0, dir});
        }
    }
}

// The destination display: a dark panel with the route number lit on it.
void display(MeshBuilder& b, const Frame& f, float z, float dir, float y0, float y1, float width) {
    b.setColor(hex(0x0E0F10));
    const float zf = z + dir * 0.004f;
    face(b, {-width / 2, y0, zf}, {-width / 2, y1, zf}, {width / 2, y1, zf}, {width / 2, y0, zf},
         {0, 0, dir});
    const float h = (y1 - y0) * 0.72f;
    // The number stands at the kerb end of the display, where a stop's waiting passengers read it.
    const float x = (dir > 0 ? 1.0f : -1.0f) * (width / 2 - 0.45f * h - 0.12f);
    digits(b, f.look.routeNumber, {width > 1.2f ? x : 0.0f, (y0 + y1) / 2, zf}, h, dir);
}

void buildSides(Shell& sh, const Frame& f) {
    const VehicleLook& look = f.look;
    const float stripeLo = f.winLo - 0.26f, stripeHi = f.winLo - 0.08f;
    for (float s : {-1.0f, 1.0f}) {
        const bool kerb = s > 0;
        // Lower wall: panels, arches and door openings.
        for (const Span& sp : lowerSpans(f, kerb)) {
            switch (sp.kind) {
                case SpanKind::Solid: {
                    sh.side(s, sp.z0, sp.z1, kSkirt, kSkirt, f.winLo, look.body);
                    sh.band(s, sp.z0, sp.z1, stripeLo, stripeHi, look.stripe);
                    break;
                }
                case SpanKind::Arch: {
                    constexpr int kSteps = 6;
                    for (int i = 0; i < kSteps; ++i) {
                        const float a0 = Mathf::kPi * (1 - static_cast<float>(i) / kSteps);
                        const float a1 = Mathf::kPi * (1 - static_cast<float>(i + 1) / kSteps);
                        const float z0 = sp.axle + f.archR * std::cos(a0),
                                    z1 = sp.axle + f.archR * std::cos(a1);
                        const float y0 = f.wheelR + f.archR * std::sin(a0),
                                    y1 = f.wheelR + f.archR * std::sin(a1);
                        sh.side(s, z0, z1, y0, y1, f.winLo, look.body);
                        sh.band(s, z0, z1, std::max(stripeLo, std::max(y0, y1) + 0.02f), stripeHi,
                                look.stripe);
                    }
                    // The wheel well: a dark liner over the tyre and behind it.
                    sh.b.setColor(kRubber);
                    const float xw = s * (f.hw - 0.32f);
                    sh.b.box({xw, f.archTop() - 0.02f, sp.axle}, {0.6f, 0.04f, 2 * f.archR});
                    sh.b.box({s * (f.hw - 0.63f), (kSkirt + f.archTop()) / 2, sp.axle},
                             {0.04f, f.archTop() - kSkirt, 2 * f.archR});
                    break;
                }
                case SpanKind::Door:
                case SpanKind::Glass:
                    break;
            }
        }
        // Window rows, and the solid wall between and above them.
        float below = f.winLo;
        for (const WindowRow& row : windowRows(f, kerb)) {
            if (row.y0 > below) sh.side(s, f.back, f.cabFront, below, below, row.y0, look.body);
            // The wall at the back corner, behind the last pane, and at the front corner.
            const float first = row.spans.empty() ? f.cabFront : row.spans.front().z0;
            const float last = row.spans.empty() ? f.cabFront : row.spans.back().z1;
            sh.side(s, f.back, first, row.y0, row.y0, row.y1, look.body);
            sh.side(s, last, f.cabFront, row.y0, row.y0, row.y1, look.body);
            for (const Span& sp : row.spans) {
                if (sp.kind == SpanKind::Solid) {
                    sh.side(s, sp.z0, sp.z1, row.y0, row.y0, row.y1, look.body);
                } else if (sp.kind == SpanKind::Door) {
                    // Over the doorway, up to the top of the window row.
                    for (const DoorOpening& d : f.lay.doors)
                        if (d.zFront > sp.z0 && d.zBack < sp.z1 && d.head < row.y1)
                            sh.side(s, sp.z0, sp.z1, d.head, d.head, row.y1, look.body);
                } else if (sp.kind == SpanKind::Glass) {
                    // The rubber seal round the pane, inset in the opening.
                    sh.b.setColor(kTrim);
                    const float x = s * (f.hw - 0.01f);
                    face(sh.b, {x, row.y0, sp.z0}, {x, row.y0 + 0.03f, sp.z0}, {x, row.y0 + 0.03f, sp.z1},
                         {x, row.y0, sp.z1}, {s, 0, 0});
                }
            }
            below = row.y1;
        }
        // Up to the roof's shoulder.
        sh.side(s, f.back, f.cabFront, below, below, f.shoulder, look.body);
        // A van's bonnet: its side below the windscreen's foot.
        if (look.vanFront) sh.side(s, f.cabFront, f.front, f.winLo, f.winLo, f.lay.screenFoot, look.body);
        if (look.coach) {
            // Luggage bay doors between the axles, with their handles.
            for (int i = 0; i < 3; ++i) {
                const float span = (f.look.frontAxle - f.look.rearAxle - 2 * f.archR - 0.4f) / 3;
                const float z0 = f.look.rearAxle + f.archR + 0.2f + span * static_cast<float>(i);
                sh.band(s, z0 + 0.05f, z0 + span - 0.05f, 0.4f, 1.3f, shade(look.body, 0.82f));
                sh.b.setColor(kTrim);
                sh.b.box({s * (f.hw + 0.01f), 0.55f, z0 + span / 2}, {0.02f, 0.04f, 0.3f});
            }
        }
    }
    // The bottom of the body between the wheels, so a low view sees a chassis, not the sky.
    sh.b.setColor(hex(0x2B2D30));
    sh.b.box({0, kSkirt + 0.05f, 0}, {f.width - 0.1f, 0.1f, f.length - 0.1f});
}

void buildEnds(Shell& sh, const Frame& f) {
    const VehicleLook& look = f.look;
    MeshBuilder& b = sh.b;
    const float hw = f.hw, front = f.cabFront, back = f.back;
    const VehicleLayout& lay = f.lay;
    // --- Front: lower panel (a van's nose ahead of its cab), windscreen frame, display.
    const float foot = lay.screenFoot;
    sh.end(f.front, 1, -hw, hw, kSkirt, foot, look.body);
    if (look.vanFront) {
        // The bonnet slopes up from the nose to the foot of the windscreen.
        b.setColor(shade(look.body, 0.95f));
        face(b, {-hw, foot, f.front}, {-hw, foot + 0.12f, front}, {hw, foot + 0.12f, front},
             {hw, foot, f.front}, {0, 1, 0.3f});
        sh.end(front, 1, -hw, hw, foot, foot + 0.12f, look.body);
        for (float s : {-1.0f, 1.0f}) {
            b.setColor(look.body);
            tri(b, {s * hw, foot, f.front}, {s * hw, foot + 0.12f, front}, {s * hw, foot, front}, {s, 0, 0});
        }
    }
    const float screenFoot = look.vanFront ? foot + 0.12f : foot;
    sh.end(front, 1, -hw, -hw + 0.1f, screenFoot, lay.screenTop, look.body);
    sh.end(front, 1, hw - 0.1f, hw, screenFoot, lay.screenTop, look.body);
    // The screen's rubber seal along its foot, and the wipers resting on it.
    b.setColor(kTrim);
    b.box({0, screenFoot + 0.02f, front + 0.01f}, {f.width - 0.2f, 0.04f, 0.02f});
    for (float x : {-0.55f, 0.45f})
        b.box({x, screenFoot + 0.08f, front + 0.02f}, {0.8f, 0.03f, 0.02f});
    if (look.doubleDeck) {
        // Between the decks: the display; above it the upper deck's front windows.
        sh.end(front, 1, -hw, hw, lay.screenTop, f.upFront, look.body);
        display(b, f, front, 1, lay.screenTop + 0.04f, f.upFront - 0.04f, f.width * 0.75f);
        sh.end(front, 1, -hw, -hw + 0.12f, f.upFront, f.upHi, look.body);
        sh.end(front, 1, hw - 0.12f, hw, f.upFront, f.upHi, look.body);
        sh.end(front, 1, -0.04f, 0.04f, f.upFront, f.upHi, look.body);
        sh.end(front, 1, -hw, hw, f.upHi, f.shoulder, look.body);
    } else {
        sh.end(front, 1, -hw, hw, lay.screenTop, f.shoulder, look.body);
        display(b, f, front, 1, lay.screenTop + 0.04f, f.shoulder - 0.02f, f.width * 0.78f);
    }
    // Bumper, grille and the lamp housings (the lenses are the scene's own lamps when it drives).
    b.setColor(hex(0x2B2B2B));
    b.box({0, 0.45f, f.front + 0.02f}, {f.width + 0.04f, 0.3f, 0.12f});
    b.setColor(kTrim);
    b.box({0, 0.95f, f.front + 0.005f}, {0.9f, 0.22f, 0.02f});
    for (float s : {-1.0f, 1.0f}) {
        const Vector3 head{s * lay.headLamp.x, lay.headLamp.y, lay.headLamp.z};
        b.setColor(kTrim);
        b.box(head + Vector3{0, 0, -0.01f}, {lay.headLampSize.x + 0.06f, lay.headLampSize.y + 0.06f, 0.02f});
        b.setColor(hex(0xEDEBDD));
        b.box(head, {lay.headLampSize.x, lay.headLampSize.y, 0.02f});
        b.setColor(hex(0xE08A1E));
        b.box({s * lay.frontIndicator.x, lay.frontIndicator.y, lay.frontIndicator.z},
              {lay.indicatorSize.x * 0.6f, lay.indicatorSize.y, 0.02f});
    }
    // --- Back: wall round the rear window, the stripe across, lamps, engine grille, display.
    const float winLo = look.doubleDeck ? f.upLo : f.winLo + 0.2f;
    const float winHi = look.doubleDeck ? f.upHi : f.winHi - 0.05f;
    const float winX = hw - 0.3f;
    sh.end(back, -1, -hw, hw, kSkirt, winLo, look.body);
    sh.end(back, -1, -hw, -winX, winLo, winHi, look.body);
    sh.end(back, -1, winX, hw, winLo, winHi, look.body);
    sh.end(back, -1, -hw, hw, winHi, f.shoulder, look.body);
    b.setColor(look.stripe);
    const float stripeLo = f.winLo - 0.26f, stripeHi = f.winLo - 0.08f, zb = back - 0.003f;
    face(b, {-hw, stripeLo, zb}, {-hw, stripeHi, zb}, {hw, stripeHi, zb}, {hw, stripeLo, zb}, {0, 0, -1});
    display(b, f, back, -1, winHi + 0.04f, std::min(winHi + 0.26f, f.shoulder - 0.02f), 0.9f);
    b.setColor(kTrim);
    for (int i = 0; i < 4; ++i)
        b.box({0, 0.55f + 0.09f * static_cast<float>(i), back - 0.01f}, {1.2f, 0.04f, 0.02f});
    b.setColor(hex(0x2B2B2B));
    b.box({0, 0.45f, back - 0.02f}, {f.width + 0.04f, 0.3f, 0.12f});
    for (float s : {-1.0f, 1.0f}) {
        const Vector3 tail{s * lay.tailLamp.x, lay.tailLamp.y, lay.tailLamp.z};
        b.setColor(kTrim);
        b.box(tail + Vector3{0, 0.1f, 0.01f},
              {lay.tailLampSize.x + 0.05f, lay.tailLampSize.y + lay.indicatorSize.y + 0.3f, 0.02f});
        b.setColor(hex(0x8E1812));
        b.box(tail, {lay.tailLampSize.x, lay.tailLampSize.y, 0.02f});
        b.setColor(hex(0xB0661A));
        b.box({s * lay.rearIndicator.x, lay.rearIndicator.y, lay.rearIndicator.z},
              {lay.indicatorSize.x, lay.indicatorSize.y, 0.02f});
    }
}

void buildMirrors(MeshBuilder& b, const Frame& f) {
    // Each hangs on an arm from the front corner, out and ahead of the windscreen.
    const float y = f.lay.screenTop - 0.1f;
    for (float s : {-1.0f, 1.0f}) {
        b.setColor(kTrim);
        b.box({s * (f.hw + 0.1f), y, f.cabFront - 0.05f}, {0.22f, 0.04f, 0.04f});
        b.box({s * (f.hw + 0.2f), y - 0.08f, f.cabFront + 0.05f}, {0.04f, 0.18f, 0.2f});
        b.setColor(hex(0x17181A));
        b.box({s * (f.hw + 0.22f), y - 0.38f, f.cabFront + 0.16f}, {0.14f, 0.42f, 0.09f});
        b.setColor(hex(0x8FA3B3));
        b.box({s * (f.hw + 0.22f), y - 0.38f, f.cabFront + 0.11f}, {0.1f, 0.36f, 0.01f});
    }
}

// A pair of seats side by side; `k` scales their height (the upper deck's are low).
void seatPair(MeshBuilder& b, float x, float floor, float z, float width, const Color& cloth, float k = 1) {
    // The cushion on its frame down to the floor, and the backrest.
    b.setColor(cloth);
    b.box({x, floor + 0.27f * k, z + 0.02f}, {width, 0.54f * k, 0.46f});
    b.setColor(shade(cloth, 0.85f));
    b.box({x, floor + 0.85f * k, z - 0.2f}, {width, 0.7f * k, 0.1f});
}

void buildInterior(MeshBuilder& in, const Frame& f) {
    const float floor = f.lay.floor, hw = f.hw;
    in.setColor(hex(0x4A4F55));
    in.plane({0, floor, 0}, f.width - 2 * kWall, f.length - 2 * kWall);
    // A low dashboard under the windscreen's foot (the driver's own controls are the cockpit's).
    in.setColor(hex(0x262A2E));
    in.box({0, f.lay.screenFoot - 0.2f, f.cabFront - 0.3f}, {f.width - 0.2f, 0.3f, 0.4f});
    const Color cloth = f.look.coach ? hex(0x7B2D3A) : hex(0x2E6DA4);
    // The driver's seat, behind where the driver's eye is.
    seatPair(in, -hw + 0.65f, floor, f.cabFront - 1.75f, 0.55f, hex(0x333840));
    // Passenger seats where the layout puts them.
    const float seatW = f.lay.seatPairWidth;
    for (const Vector2& pair : f.lay.seatPairs)
        seatPair(in, pair.x, floor, pair.y, seatW, cloth);
    if (f.look.doubleDeck && !f.lay.seatPairs.empty()) {
        // The upper deck floor runs over the driver, above the windscreen; its seats, in the same
        // rows, sit low enough to stay under the roof's curve.
        const float deck = f.lay.screenTop + 0.05f;
        in.setColor(hex(0x4A4F55));
        in.box({0, deck - 0.05f, 0}, {f.width - 2 * kWall, 0.1f, f.length - 2 * kWall});
        const float x = std::abs(f.lay.seatPairs.front().x);
        for (float z : f.lay.seatRows)
            for (float s : {-1.0f, 1.0f})
                seatPair(in, s * x, deck, z, seatW, cloth, 0.7f);
    }
    // Grab poles by the doors, in the handrail yellow.
    in.setColor(hex(0xE8C21A));
    for (const DoorOpening& d : f.lay.doors)
        in.box({hw - 0.35f, (floor + f.shoulder) / 2, d.zBack - 0.1f}, {0.04f, f.shoulder - floor, 0.04f});
}

// A door leaf: a frame with a tall pane, from z0 to z1 along the kerb side.
void doorLeaf(MeshBuilder& b, const Frame& f, const DoorOpening& d, float z0, float z1) {
    const float x = f.hw + 0.015f, mid = (z0 + z1) / 2, len = std::abs(z1 - z0);
    b.setColor(shade(f.look.body, 0.92f));
    b.box({x, (d.sill + d.sill + 0.55f) / 2, mid}, {0.04f, 0.55f, len - 0.02f});
    b.box({x, d.head - 0.05f, mid}, {0.04f, 0.1f, len - 0.02f});
    b.setColor(kTrim);
    b.box({x, (d.sill + 0.55f + d.head - 0.1f) / 2, mid}, {0.035f, d.head - d.sill - 0.65f, len - 0.02f});
    b.setColor(f.look.windows);
    b.box({x + 0.01f, (d.sill + 0.55f + d.head - 0.1f) / 2, mid},
          {0.02f, d.head - d.sill - 0.7f, std::max(0.05f, len - 0.12f)});
}

}  // namespace

Model BusModel::body(const VehicleLook& look) {
    const Frame f(look);
    Model m;
    {
        MeshBuilder b(m.addPart().mesh);
        Shell sh{b, f};
        buildSides(sh, f);
        buildEnds(sh, f);
        buildRoof(b, f);
        buildMirrors(b, f);
    }
    {
        MeshBuilder in(m.addPart().mesh);
        buildInterior(in, f);
    }
    // Each doorway has two leaves hinged at its edges that swing out and apart. The renderer
    // turns a leaf about its axis: the front leaf turns about +Y, the back one about -Y, so both
    // open outward.
    for (const DoorOpening& d : f.lay.doors) {
        const float mid = (d.zFront + d.zBack) / 2, x = f.hw + 0.015f;
        MeshBuilder fb(m.addPart(PartRole::Door, {x, 0, d.zFront}, {0, 1, 0}).mesh);
        doorLeaf(fb, f, d, mid, d.zFront);
        MeshBuilder bb(m.addPart(PartRole::Door, {x, 0, d.zBack}, {0, -1, 0}).mesh);
        doorLeaf(bb, f, d, d.zBack, mid);
    }
    // Road wheels (replaced by the vehicle's own wheel poses when the bus drives).
    for (float z : f.axles())
        for (float s : {-1.0f, 1.0f}) {
            const Vector3 c{s * (f.hw - 0.27f), f.wheelR, z};
            MeshBuilder wb(m.addPart(PartRole::Wheel, c, {1, 0, 0}).mesh);
            wb.roadWheel(c, look.wheelDiameter, 0.32f, s, hex(0xB8BCC2));
        }
    for (ModelPart& p : m.parts)
        p.mesh.updateBounds();
    return m;
}

Model BusModel::glass(const VehicleLook& look) {
    const Frame f(look);
    Model m;
    m.parts.push_back({});
    MeshBuilder b(m.parts.back().mesh);
    b.setColor({1, 1, 1, 1}, true);
    // Side panes a little inside the paint, so the seal shows round them.
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * (f.hw - 0.012f);
        for (const WindowRow& row : windowRows(f, s > 0))
            for (const Span& sp : row.spans)
                if (sp.kind == SpanKind::Glass)
                    face(b, {x, row.y0 + 0.03f, sp.z0}, {x, row.y1, sp.z0}, {x, row.y1, sp.z1},
                         {x, row.y0 + 0.03f, sp.z1}, {s, 0, 0});
    }
    const float hw = f.hw;
    const float foot = look.vanFront ? f.lay.screenFoot + 0.12f : f.lay.screenFoot;
    const float zf = f.cabFront - 0.01f;
    face(b, {-hw + 0.1f, foot, zf}, {-hw + 0.1f, f.lay.screenTop, zf}, {hw - 0.1f, f.lay.screenTop, zf},
         {hw - 0.1f, foot, zf}, {0, 0, 1});
    if (look.doubleDeck)
        for (float s : {-1.0f, 1.0f})
            face(b, {s * 0.04f, f.upFront, zf}, {s * 0.04f, f.upHi, zf}, {s * (hw - 0.12f), f.upHi, zf},
                 {s * (hw - 0.12f), f.upFront, zf}, {0, 0, 1});
    const float winLo = look.doubleDeck ? f.upLo : f.winLo + 0.2f;
    const float winHi = look.doubleDeck ? f.upHi : f.winHi - 0.05f;
    const float zb = f.back + 0.01f;
    face(b, {-hw + 0.3f, winLo, zb}, {-hw + 0.3f, winHi, zb}, {hw - 0.3f, winHi, zb}, {hw - 0.3f, winLo, zb},
         {0, 0, -1});
    m.parts.back().mesh.updateBounds();
    return m;
}

}  // namespace br
