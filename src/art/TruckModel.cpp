#include "art/TruckModel.h"

#include <cmath>

#include "art/MeshBuilder.h"

namespace br {

namespace {

// The truck's size: the scene draws it fitted to 2.5 x 3.2 x 9 m, so the model fills exactly
// that box and keeps its proportions.
constexpr float kHalfLength = 4.5f;
constexpr float kTop = 3.2f;
// The road wheels, where the truck's vehicle tuning puts them.
constexpr float kFrontAxle = 2.5f, kRearAxle = -2.1f, kTrackHalf = 1.0f, kWheelD = 1.0f;
// The cab.
constexpr float kCabBack = 2.0f, kCabFront = 4.38f, kCabHalfWidth = 1.1f, kCabTop = 2.95f;
// The livestock crate.
constexpr float kCrateBack = -4.15f, kCrateFront = 1.85f, kCrateHalfWidth = 1.2f, kCrateFloor = 1.1f;

const Color kCab = hex(0xC0392B);
const Color kDark = hex(0x23252A);
const Color kGlass = hex(0x1C2833);
const Color kTimber = hex(0x8E6E4E);
const Color kTimberDark = hex(0x6E5238);
const Color kPost = hex(0x5D4330);

void cab(MeshBuilder& b) {
    const float mid = (kCabBack + kCabFront) / 2, len = kCabFront - kCabBack, w = 2 * kCabHalfWidth;
    b.setColor(kCab);
    // Lower cab over the engine, and the upper cab round the windows, its roof a little rounded.
    b.box({0, 1.25f, mid}, {w, 1.0f, len});
    b.box({0, 2.15f, mid - 0.1f}, {w, 0.8f, len - 0.2f});
    b.box({0, 2.6f, mid - 0.15f}, {w - 0.1f, 0.1f, len - 0.3f});
    b.box({0, kCabTop - 0.12f, mid - 0.2f}, {w - 0.25f, 0.24f, len - 0.5f});
    // Windscreen and side windows.
    b.setColor(kGlass);
    const float zf = kCabFront - 0.2f + 0.005f;
    b.quad({kCabHalfWidth - 0.1f, 1.8f, zf}, {kCabHalfWidth - 0.1f, 2.5f, zf},
           {-kCabHalfWidth + 0.1f, 2.5f, zf}, {-kCabHalfWidth + 0.1f, 1.8f, zf});
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * (kCabHalfWidth + 0.005f);
        const Vector3 a{x, 1.85f, kCabFront - 1.3f}, c{x, 2.45f, kCabFront - 0.4f};
        if (s > 0)
            b.quad({a.x, a.y, a.z}, {a.x, c.y, a.z}, {a.x, c.y, c.z}, {a.x, a.y, c.z});
        else
            b.quad({a.x, a.y, c.z}, {a.x, c.y, c.z}, {a.x, c.y, a.z}, {a.x, a.y, a.z});
        // Door outline, handle and the step under the door.
        b.setColor(kDark);
        b.box({s * (kCabHalfWidth + 0.005f), 1.35f, kCabFront - 1.35f}, {0.01f, 0.04f, 0.25f});
        b.box({s * (kCabHalfWidth - 0.1f), 0.55f, kCabFront - 0.85f}, {0.3f, 0.05f, 0.55f});
        // Mirror on its arm, out to the truck's full width.
        b.box({s * (kCabHalfWidth + 0.06f), 2.3f, kCabFront - 0.25f}, {0.12f, 0.04f, 0.04f});
        b.box({s * (kCabHalfWidth + 0.1f), 2.05f, kCabFront - 0.2f}, {0.07f, 0.4f, 0.14f});
        b.setColor(kGlass);
    }
    // Grille, bumper, lamps.
    b.setColor(kDark);
    b.box({0, 1.2f, kCabFront + 0.005f}, {1.1f, 0.55f, 0.02f});
    b.setColor(hex(0x3A3D42));
    for (int i = 0; i < 4; ++i)
        b.box({0, 1.0f + 0.13f * static_cast<float>(i), kCabFront + 0.02f}, {1.0f, 0.04f, 0.02f});
    b.setColor(hex(0x2B2B2B));
    b.box({0, 0.6f, kHalfLength - 0.07f}, {w + 0.1f, 0.3f, 0.14f});
    for (float s : {-1.0f, 1.0f}) {
        b.setColor(hex(0xFFF6D5));
        b.box({s * 0.8f, 1.1f, kCabFront + 0.015f}, {0.3f, 0.2f, 0.03f});
        b.setColor(hex(0xE08A1E));
        b.box({s * 1.0f, 0.9f, kCabFront + 0.015f}, {0.12f, 0.1f, 0.03f});
        // Marker lamps on the cab roof.
        b.box({s * 0.35f, kCabTop - 0.01f, kCabFront - 0.6f}, {0.1f, 0.06f, 0.06f});
    }
    // Exhaust stack behind the cab.
    b.setColor(hex(0x9A9EA4));
    b.cylinder({kCabHalfWidth - 0.15f, 1.0f, kCabBack - 0.12f}, 0.12f, 2.1f, 8);
}

void chassis(MeshBuilder& b) {
    b.setColor(kDark);
    for (float s : {-1.0f, 1.0f})
        b.box({s * 0.5f, 0.75f, -0.1f}, {0.18f, 0.28f, 2 * kHalfLength - 0.4f});
    // Mudguards over each wheel and the fuel tank between the axles.
    for (float z : {kFrontAxle, kRearAxle})
        for (float s : {-1.0f, 1.0f})
            b.box({s * kTrackHalf, kWheelD + 0.08f, z}, {0.42f, 0.05f, kWheelD + 0.3f});
    b.setColor(hex(0xA7ABB0));
    const Matrix4 saved = b.transform();
    b.setTransform(saved * glm::translate(Matrix4(1.0f), Vector3{-0.85f, 0.7f, 0.3f}) *
                   glm::rotate(Matrix4(1.0f), 90.0f * Mathf::kDeg2Rad, Vector3{1, 0, 0}));
    b.cylinder({0, -0.6f, 0}, 0.5f, 1.2f, 10);
    b.setTransform(saved);
    b.setColor(hex(0x2B2B2B));
    b.box({0, 0.6f, -kHalfLength + 0.08f}, {2.2f, 0.25f, 0.14f});
    for (float s : {-1.0f, 1.0f}) {
        b.setColor(hex(0xD0201A));
        b.box({s * 0.85f, 0.62f, -kHalfLength + 0.005f}, {0.26f, 0.16f, 0.01f});
        b.setColor(hex(0xE08A1E));
        b.box({s * 0.55f, 0.62f, -kHalfLength + 0.005f}, {0.14f, 0.16f, 0.01f});
    }
}

void crate(MeshBuilder& b) {
    const float mid = (kCrateBack + kCrateFront) / 2, len = kCrateFront - kCrateBack, w = 2 * kCrateHalfWidth;
    b.setColor(kTimberDark);
    b.box({0, kCrateFloor - 0.1f, mid}, {w, 0.2f, len});
    // Side and front walls of boards with gaps between them (the animals get air and a view).
    constexpr int kBoards = 5;
    const float step = (kTop - 0.05f - (kCrateFloor + 0.05f)) / kBoards;
    for (int i = 0; i < kBoards; ++i) {
        const float y = kCrateFloor + 0.05f + step * (static_cast<float>(i) + 0.5f);
        const float h = step * 0.6f;
        b.setColor(i % 2 ? kTimber : hex(0x9C7B58));
        for (float s : {-1.0f, 1.0f})
            b.box({s * (kCrateHalfWidth - 0.03f), y, mid}, {0.06f, h, len - 0.1f});
        b.box({0, y, kCrateFront - 0.03f}, {w - 0.1f, h, 0.06f});
    }
    // Posts along the sides and at the corners, and the top rails.
    b.setColor(kPost);
    const float postH = kTop - kCrateFloor;
    for (int i = 0; i <= 4; ++i) {
        const float z = kCrateBack + 0.06f + (len - 0.12f) * static_cast<float>(i) / 4;
        for (float s : {-1.0f, 1.0f})
            b.box({s * (kCrateHalfWidth - 0.05f), kCrateFloor + postH / 2, z}, {0.1f, postH, 0.1f});
    }
    for (float s : {-1.0f, 1.0f})
        b.box({s * (kCrateHalfWidth - 0.05f), kTop - 0.04f, mid}, {0.1f, 0.08f, len});
    b.box({0, kTop - 0.04f, kCrateFront - 0.05f}, {w, 0.08f, 0.1f});
    // The tail ramp, folded up as the crate's back: planks with cleats to give hooves a grip,
    // hinged at the floor with its latches at the top.
    const float rampZ = kCrateBack - 0.04f, rampTop = kTop - 0.35f;
    b.setColor(kTimber);
    b.box({0, (kCrateFloor + rampTop) / 2, rampZ}, {w - 0.2f, rampTop - kCrateFloor, 0.08f});
    b.setColor(kTimberDark);
    for (int i = 0; i < 6; ++i)
        b.box({0, kCrateFloor + 0.2f + 0.27f * static_cast<float>(i), rampZ - 0.05f},
              {w - 0.3f, 0.05f, 0.04f});
    b.setColor(hex(0x7F8388));
    for (float s : {-1.0f, 1.0f}) {
        b.box({s * 0.8f, kCrateFloor + 0.02f, rampZ - 0.02f}, {0.2f, 0.08f, 0.1f});
        b.box({s * (kCrateHalfWidth - 0.12f), rampTop - 0.1f, rampZ - 0.05f}, {0.12f, 0.1f, 0.06f});
    }
    b.setColor(kPost);
    b.box({0, kTop - 0.04f, kCrateBack + 0.05f}, {w, 0.08f, 0.1f});
}

}  // namespace

Model TruckModel::build() {
    Model m;
    m.parts.push_back({});
    {
        MeshBuilder b(m.parts.back().mesh);
        cab(b);
        chassis(b);
        crate(b);
    }
    for (float z : {kFrontAxle, kRearAxle})
        for (float s : {-1.0f, 1.0f}) {
            const Vector3 c{s * kTrackHalf, kWheelD / 2, z};
            MeshBuilder wb(m.addPart(PartRole::Wheel, c, {1, 0, 0}).mesh);
            wb.roadWheel(c, kWheelD, 0.34f, s, hex(0xC9CDD2));
        }
    for (ModelPart& p : m.parts)
        p.mesh.updateBounds();
    return m;
}

}  // namespace br
