/*
 * Projects cockpit parts through the active camera and checks that HUD rectangles leave them
 * visible. expectCockpitClearOfHud lays out the UI, finds the cockpit around the camera, turns
 * each watched mesh into a rectangle with seenRect, then tests these against the outermost HUD
 * elements. Both sides are axis-aligned bounds, so a tilted part counts as covered once its
 * bounding box is touched. A failed ASSERT leaves only the helper, and the calling test goes on.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driving/CockpitView.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneWalk.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "support/DrawnRect.h"

namespace br::test {

/// A named rectangle on the screen, screen units.
using NamedRect = std::pair<std::string, ScreenRect>;

/// Where a box-shaped part shows through `eye` on a screen `screen` units in size.
inline ScreenRect seenRect(const Camera& eye, const MeshRenderer& part, const Vector2& screen) {
    // A plane's half height is zeroed, so its eight corners fall onto four points, each visited
    // twice.
    const Vector3 half = part.size() * 0.5f * Vector3(1, part.meshKind() == MeshKind::Plane ? 0 : 1, 1);
    const Matrix4 world = part.transform().localToWorldMatrix();
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of `corner` pick the sign of x, y and z: corner 5 (binary 101) is (+x,
        // -y, +z).
        const Vector3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                            corner & 4 ? half.z : -half.z};
        const Vector3 v = eye.worldToViewportPoint(Vector3(world * Vector4(local, 1)), screen.x / screen.y);
        // A point behind the eye has no meaningful place on the screen, so the bounds built from
        // it could not be relied on.
        EXPECT_GT(v.z, 0) << part.object().name() << " is behind the eye";
        const Vector2 p = Vector2(v) * screen;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

/// From the driver's seat the mirrors' glass and the dashboard speedometer's face are on the
/// screen, and no element of the HUD's top layer (nor anything in `alsoOnTop`, such as a
/// banner) covers them.
inline void expectCockpitClearOfHud(Engine& engine, const std::vector<NamedRect>& alsoOnTop = {}) {
    UiSystem& ui = *UiSystem::of(engine);
    ui.layout();
    const Camera* eye = RenderSettings::of(engine)->activeCamera();
    ASSERT_TRUE(eye);
    const CockpitView* seat = eye->object().getComponentInParent<CockpitView>();
    ASSERT_TRUE(seat && seat->cockpit) << "the view is not the driver's seat";
    const ScreenRect screen{{0, 0}, ui.screenSize()};
    std::vector<NamedRect> seen;
    for (const char* name : {"MirrorLeft", "MirrorRight", "Speedometer"}) {
        const SceneObject* part = seat->cockpit->findChild(name);
        ASSERT_TRUE(part) << name;
        const MeshRenderer* face = nullptr;
        // The loop does not stop at a match, so with several matching meshes the last one is
        // measured.
        for (const MeshRenderer* r : part->getComponentsInChildren<MeshRenderer>())
            if (r->object().name() == "Glass" || r->object().name() == "Face") face = r;
        ASSERT_TRUE(face) << name;
        const ScreenRect r = seenRect(*eye, *face, ui.screenSize());
        EXPECT_TRUE(screen.holds(r)) << name << " leaves the screen";
        seen.emplace_back(name, r);
    }
    std::vector<NamedRect> hud = alsoOnTop;
    for (const UiElement* e : activeComponents<UiElement>(engine)) {
        // An element is on the top layer when no ancestor object carries a UiElement; the walk up
        // ends at the first that does.
        bool top = true;
        for (const SceneObject* o = e->object().parent(); o && top; o = o->parent())
            top = o->getComponent<UiElement>() == nullptr;
        // An element stretched over the whole screen would overlap every part, so those anchored
        // that way, or whose reference rectangle infers to it, are left out.
        if (!top || e->anchor() == UiAnchor::Stretch ||
            UiLayout::infer(e->referenceRect(), {{0, 0}, UiLayout::kReference}) == UiAnchor::Stretch)
            continue;
        hud.emplace_back('"' + e->object().name() + '"', drawnRect(*e));
    }
    for (const auto& [name, r] : seen)
        for (const auto& [what, over] : hud)
            EXPECT_FALSE(r.overlaps(over)) << what << " covers the cockpit's " << name;
}

}  // namespace br::test
