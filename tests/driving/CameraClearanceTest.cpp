#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "driving/ChaseFraming.h"
#include "driving/GameControl.h"
#include "driving/MouseOrbitImproved.h"
#include "driving/SmoothFollow1.h"
#include "driving/StartAtTheWheel.h"
#include "gameplay/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneWalk.h"
#include "support/SceneFixture.h"

namespace br {
namespace {

// The solid box a point lies in (with `margin` metres to spare), or nullptr. Buildings, buses,
// obstacles and the checkpoint arches are all boxes.
const BoxCollider* solidBoxAround(const Engine& engine, const Vector3& point, float margin = 0.05f) {
    for (const BoxCollider* box : activeComponents<BoxCollider>(engine)) {
        if (box->isTrigger()) continue;
        const Vector3 local = box->transform().inverseTransformPoint(point) - box->center();
        const Vector3 half = box->size() * 0.5f + Vector3(margin);
        if (std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z)
            return box;
    }
    return nullptr;
}

std::string where(const Vector3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

struct CameraClearance : test::SceneFixture, ::testing::Test {
    const Camera* viewing() const { return RenderSettings::of(engine)->activeCamera(); }

    // Fails when the camera that shows the picture stands inside a solid collider.
    void expectCameraClear(const std::string& moment) {
        const Camera* cam = viewing();
        ASSERT_TRUE(cam);
        const Vector3 at = cam->transform().position();
        if (const BoxCollider* box = solidBoxAround(engine, at))
            ADD_FAILURE() << moment << ": the camera at " << where(at) << " is inside \""
                          << box->object().name() << "\"";
    }
};

// Every bus of the garage drives through level 1's first checkpoint arch: the follow camera, at
// the height each bus needs, never ends inside the arch (or anything else), and looks over it from
// behind, so it never has to come in on the way (no sudden jump of the view).
TEST_F(CameraClearance, TheFollowCameraPassesAGateWithoutEnteringIt) {
    engine.keepAlive(engine.createObject("StartAtTheWheel"));
    find("StartAtTheWheel")->addComponent<StartAtTheWheel>();
    const int buses = static_cast<int>(test::shippedContent().fleet.buses.size());
    for (int bus = 0; bus < buses; ++bus) {
        SCOPED_TRACE("bus " + std::to_string(bus));
        GameManager& gm = loadGameplay(1, bus);
        advanceFrames(3);
        gm.ObjectiveOkBtnClick();
        ASSERT_TRUE(GameControl::instance);
        SceneObject* gate = find("CheckPoint1");
        ASSERT_TRUE(gate);
        SmoothFollow1* follow = find("BusCamera")->getComponent<SmoothFollow1>();
        ASSERT_TRUE(follow);
        GameControl::instance->RaceButtonPressed();
        const float gateZ = gate->transform().position().z;
        bool cameraPassed = false;
        int pulledIn = 0;
        for (int frame = 0; frame < 60 * 20 && !cameraPassed; ++frame) {
            advanceFrames(1);
            expectCameraClear("frame " + std::to_string(frame));
            pulledIn += follow->pullIn.pulledIn() ? 1 : 0;
            cameraPassed = viewing()->transform().position().z > gateZ + 2;
        }
        EXPECT_TRUE(cameraPassed) << "the bus did not take the camera through the gate";
        EXPECT_EQ(pulledIn, 0) << "frames the camera was pulled in on the way through the gate";
    }
}

// The tallest bus drives through level 7's boom barrier: while the follow camera passes it the
// boom is up, or the camera stands beyond the boom's reach (it swings about its hinge by the post
// and could strike a camera within its length of it), and the camera never ends inside anything
// on the way.
TEST_F(CameraClearance, TheBarrierIsUpWhileTheFollowCameraPassesIt) {
    engine.keepAlive(engine.createObject("StartAtTheWheel"));
    find("StartAtTheWheel")->addComponent<StartAtTheWheel>();
    const int tallest = static_cast<int>(test::shippedContent().fleet.buses.size()) - 1;
    GameManager& gm = loadGameplay(7, tallest);
    advanceFrames(3);
    gm.ObjectiveOkBtnClick();
    SceneObject* gate = find("Gate2");
    ASSERT_TRUE(gate);
    const Animator* barrier = gate->getComponent<Animator>();
    ASSERT_TRUE(barrier);
    SceneObject& bus = *gm.selectedVehicle;
    const Transform& g = gate->transform();
    // 25 m short of the barrier on its road, facing through it; the camera settles behind.
    bus.transform().setPositionAndRotation(g.position() - g.forward() * 25.0f + Vector3(0, 0.4f, 0),
                                           g.rotation());
    bus.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    advance(2);
    auto ahead = [&](const Vector3& p) { return glm::dot(p - g.position(), g.forward()); };
    ASSERT_LT(ahead(viewing()->transform().position()), -25.0f);
    GameControl::instance->RaceButtonPressed();
    bool cameraPassed = false;
    int nearFrames = 0;
    for (int frame = 0; frame < 60 * 20 && !cameraPassed; ++frame) {
        advanceFrames(1);
        expectCameraClear("frame " + std::to_string(frame));
        const float camera = ahead(viewing()->transform().position());
        // While the camera is within 2 m of the barrier's line the boom is up or cannot reach it.
        if (std::abs(camera) < 2.0f) {
            ++nearFrames;
            // The boom's hinge and length as the barrier's model is built, metres in the gate's space.
            const Vector3 local = g.inverseTransformPoint(viewing()->transform().position());
            const float fromHinge = std::hypot(local.x + 4.55f, local.y - 1.0f);
            if (fromHinge < 9.05f + 0.5f) {
                EXPECT_EQ(barrier->state(), "open") << "the boom is down " << camera << " m from the camera, "
                                                    << fromHinge << " m from its hinge";
            }
        }
        cameraPassed = camera > 2.0f;
    }
    EXPECT_GT(nearFrames, 0);
    EXPECT_TRUE(cameraPassed) << "the bus did not take the camera through the barrier; bus "
                              << ahead(bus.transform().position()) << " m past it, camera "
                              << ahead(viewing()->transform().position());
}

// The driver stands close behind the bus and the orbit camera turns a full circle around him:
// wherever the bus stands between them, the camera comes in on his side of it.
TEST_F(CameraClearance, TheOrbitCameraNeverGoesInsideTheBus) {
    GameManager& gm = loadGameplay(1, 5);
    gm.ObjectiveOkBtnClick();
    SceneObject* walker = gm.CharacterObj.get();
    SceneObject* bus = gm.selectedVehicle.get();
    ASSERT_TRUE(walker && bus);
    MouseOrbitImproved* orbit = MouseOrbitImproved::instance.get();
    ASSERT_TRUE(orbit);
    const Transform& b = bus->transform();
    const Vector3 behind = b.position() - b.forward() * 8.0f;
    walker->transform().setPosition({behind.x, walker->transform().position().y, behind.z});
    bool pulledIn = false;
    for (int step = 0; step < 72; ++step) {
        orbit->x = static_cast<float>(step) * 5.0f;
        orbit->y = step % 2 ? 5.0f : 25.0f;
        advanceFrames(2);
        expectCameraClear("heading " + std::to_string(step * 5));
        pulledIn = pulledIn || orbit->pullIn.pulledIn();
    }
    EXPECT_TRUE(pulledIn) << "the bus never came between the driver and the camera";
}

// Where a segment first meets a box (centre, yaw rotation, full size), as a fraction of its
// length, or nothing when it misses.
std::optional<float> segmentMeetsBox(const Vector3& from, const Vector3& to, const Transform& frame,
                                     const Vector3& centre, const Vector3& size) {
    const Vector3 a = frame.inverseTransformPoint(from) - centre;
    const Vector3 d = frame.inverseTransformPoint(to) - centre - a;
    float enter = 0, exit = 1;
    for (int i = 0; i < 3; ++i) {
        const float half = size[i] * 0.5f;
        if (std::abs(d[i]) < 1e-9f) {
            if (std::abs(a[i]) > half) return std::nullopt;
            continue;
        }
        float lo = (-half - a[i]) / d[i], hi = (half - a[i]) / d[i];
        if (lo > hi) std::swap(lo, hi);
        enter = std::max(enter, lo);
        exit = std::min(exit, hi);
        if (enter > exit) return std::nullopt;
    }
    return enter;
}

// Settled behind each bus of the garage and behind the truck, the chase view shows the road ahead
// over the roof (from a little beyond the distance the framing is fitted for) and the vehicle below it:
// a short bus's roof or the truck's crate does not hide the way.
TEST_F(CameraClearance, TheChaseViewShowsTheRoadAheadOverTheRoofOfEveryVehicle) {
    engine.keepAlive(engine.createObject("StartAtTheWheel"));
    find("StartAtTheWheel")->addComponent<StartAtTheWheel>();
    const int buses = static_cast<int>(test::shippedContent().fleet.buses.size());
    for (int vehicle = 0; vehicle <= buses; ++vehicle) {
        const bool truck = vehicle == buses;
        SCOPED_TRACE(truck ? std::string("the truck") : "bus " + std::to_string(vehicle));
        GameManager& gm = loadGameplay(truck ? 4 : 1, truck ? 0 : vehicle);
        if (truck) {
            advance(12);
        } else {
            advanceFrames(3);
            gm.ObjectiveOkBtnClick();
            advance(4);
        }
        SceneObject* body = (truck ? gm.animalTruck : gm.selectedVehicle)->findChild("Body");
        ASSERT_TRUE(body);
        const MeshRenderer* look = body->getComponent<MeshRenderer>();
        ASSERT_TRUE(look);
        const Camera* cam = viewing();
        ASSERT_TRUE(cam);
        ASSERT_NE(cam->object().getComponent<SmoothFollow1>(), nullptr) << cam->object().name();
        const Transform& b = body->transform();
        const Vector3 size = look->size();
        const Vector3 centre{0, size.y * 0.5f, 0};
        const Vector3 eye = cam->transform().position();
        const Vector3 front = b.position() + b.forward() * (size.z * 0.5f);
        const Vector3 road =
            front + b.forward() * (ChaseFraming::kRoadShownFrom + 2) - Vector3(0, front.y - 0.05f, 0);
        EXPECT_FALSE(segmentMeetsBox(eye, b.position() + Vector3(0, 10, 0), b, centre, size) &&
                     !segmentMeetsBox(eye, eye + Vector3(0, 0.01f, 0), b, centre, size))
            << "the camera is inside the vehicle";
        EXPECT_FALSE(segmentMeetsBox(eye, road, b, centre, size))
            << "the roof hides the road ahead; camera " << where(eye) << ", vehicle " << where(b.position());
        // Both the road ahead and the vehicle's middle are in the picture (16:9).
        const float halfHigh = cam->fieldOfView() * 0.5f * Mathf::kDeg2Rad;
        const float halfWide = std::atan(std::tan(halfHigh) * 16.0f / 9.0f);
        for (const Vector3& p : {road, b.position() + centre}) {
            const Vector3 local = cam->transform().inverseTransformPoint(p);
            ASSERT_GT(local.z, 0) << where(p) << " is behind the camera";
            EXPECT_LT(std::abs(std::atan2(local.y, local.z)), halfHigh) << where(p) << " is above or below";
            EXPECT_LT(std::abs(std::atan2(local.x, local.z)), halfWide) << where(p) << " is off to a side";
        }
    }
}

// Level 1's driver stands at the foot of the landmark dune and the orbit camera turns a full
// circle at its lowest pitch and at a middling one: it never goes under the ground or into the
// dune, and keeps well above whatever is under it (half a metre, less what the faceted mound
// takes off the smooth one).
TEST_F(CameraClearance, TheOrbitCameraKeepsAboveTheGroundAndOutOfTheDunes) {
    GameManager& gm = loadGameplay(1, 0);
    gm.ObjectiveOkBtnClick();
    SceneObject* walker = gm.CharacterObj.get();
    MouseOrbitImproved* orbit = MouseOrbitImproved::instance.get();
    ASSERT_TRUE(walker && orbit);
    // The landmark dune of level 1's surroundings, 30 m across.
    SceneObject* around = find("LevelsParent")->child(0)->findChild("Surroundings");
    ASSERT_TRUE(around);
    SceneObject* dune = nullptr;
    for (size_t i = 0; i < around->childCount(); ++i)
        if (SceneObject* o = around->child(i);
            o->name() == "dune" && glm::length(o->transform().position() - Vector3(45, 0, 22)) < 1)
            dune = o;
    ASSERT_TRUE(dune);
    const Vector3 half = dune->getComponent<MeshRenderer>()->size() * 0.5f;
    // Two metres out from where the mound meets the ground, on its long side.
    const Vector3 foot = dune->transform().transformPoint({0, 0, -(half.z * 0.94f + 2)});
    walker->transform().setPosition({foot.x, walker->transform().position().y, foot.z});
    auto sandAt = [&](const Vector3& world) {
        const Vector3 p = dune->transform().inverseTransformPoint(world);
        const float r2 = (p.x / half.x) * (p.x / half.x) + (p.z / half.z) * (p.z / half.z);
        return r2 >= 1 ? 0.0f : std::max(0.0f, -0.35f * half.y + half.y * std::sqrt(1 - r2));
    };
    float lowest = 1e9f;
    for (float pitch : {orbit->yMinLimit, 10.0f})
        for (int step = 0; step < 36; ++step) {
            orbit->x = static_cast<float>(step) * 10.0f;
            orbit->y = pitch;
            advanceFrames(2);
            const Vector3 at = viewing()->transform().position();
            ASSERT_EQ(viewing(), orbit->object().getComponent<Camera>());
            lowest = std::min(lowest, at.y - sandAt(at));
            EXPECT_GT(at.y - sandAt(at), 0.3f)
                << "pitch " << pitch << ", heading " << step * 10 << ": the camera at " << where(at)
                << " is under the ground or in the dune (sand at " << sandAt(at) << ")";
        }
    EXPECT_LT(lowest, 1.0f) << "the orbit never came near the ground, so nothing was tried";
}

// The bus stands with a wall right against its side (a shelter at a stop) and the follow camera is
// swung round to that side: the wall sends the camera in towards the bus's middle, and it goes
// over the roof rather than into the bus, all the way back round behind it.
TEST_F(CameraClearance, TheFollowCameraStaysOutOfItsOwnBusWhenAWallPushesItIn) {
    engine.keepAlive(engine.createObject("StartAtTheWheel"));
    find("StartAtTheWheel")->addComponent<StartAtTheWheel>();
    GameManager& gm = loadGameplay(1, 0);
    advanceFrames(3);
    gm.ObjectiveOkBtnClick();
    advance(2);
    SceneObject& bus = *gm.selectedVehicle;
    const Transform& b = bus.transform();
    const BoxCollider* hull = bus.getComponent<BoxCollider>();
    ASSERT_TRUE(hull);
    SceneObject& wall = engine.createObject("Wall");
    wall.transform().setPositionAndRotation(b.transformPoint({hull->size().x * 0.5f + 0.4f, 2, 0}),
                                            b.rotation());
    wall.addComponent<BoxCollider>().setSize({0.3f, 4, 24});
    SceneObject& cam = *find("BusCamera");
    ASSERT_EQ(viewing(), cam.getComponent<Camera>());
    // Heading a quarter turn from the bus's, so the camera wants to stand out beyond the wall.
    cam.transform().setEulerAngles({0, b.eulerAngles().y - 90, 0});
    bool pulledIn = false;
    for (int frame = 0; frame < 120; ++frame) {
        advanceFrames(1);
        expectCameraClear("frame " + std::to_string(frame));
        pulledIn = pulledIn || cam.getComponent<SmoothFollow1>()->pullIn.pulledIn();
    }
    EXPECT_TRUE(pulledIn) << "the wall never stood in the camera's way";
    // Back behind the bus, clear of the wall, it has come down to its usual place.
    advance(4);
    EXPECT_FALSE(cam.getComponent<SmoothFollow1>()->pullIn.pulledIn());
    EXPECT_LT(glm::dot(cam.transform().position() - b.position(), b.forward()), -8.0f);
}

// Getting in glides from the on-foot view to the follow view instead of cutting, and the glide
// keeps to the driver's side of the bus rather than passing through it.
TEST_F(CameraClearance, BoardingGlidesIntoTheBusCameraOutsideTheBus) {
    GameManager& gm = loadGameplay(1, 5);
    gm.ObjectiveOkBtnClick();
    advance(1);
    SceneObject* walker = gm.CharacterObj.get();
    SceneObject* door = gm.selectedVehicle->findChild("DriveIn");
    ASSERT_TRUE(walker && door);
    const Vector3 onFoot = viewing()->transform().position();
    walker->transform().setPosition(door->transform().position() - Vector3(0, 1, 0));
    std::vector<Vector3> path;
    for (int frame = 0; frame < 90; ++frame) {
        advanceFrames(1);
        expectCameraClear("frame " + std::to_string(frame) + " after boarding");
        path.push_back(viewing()->transform().position());
    }
    ASSERT_EQ(viewing()->object().name(), "BusCamera") << "the driver did not get in";
    // No cut: the first frames stay near the on-foot view, and each frame moves only a little.
    EXPECT_LT(glm::length(path.front() - onFoot), 3.0f);
    for (size_t i = 1; i < path.size(); ++i)
        EXPECT_LT(glm::length(path[i] - path[i - 1]), 2.0f) << "a jump at frame " << i;
}

// Boarding from wherever the on-foot camera was turned to (low or high, any side of the driver):
// the glide into the follow view never passes through the bus.
TEST_F(CameraClearance, BoardingGlidesAroundTheBusFromAnyOnFootView) {
    for (int heading = 0; heading < 360; heading += 45)
        for (float pitch : {-20.0f, 30.0f}) {
            SCOPED_TRACE("heading " + std::to_string(heading) + ", pitch " + std::to_string(pitch));
            GameManager& gm = loadGameplay(1, 5);
            gm.ObjectiveOkBtnClick();
            advance(1);
            MouseOrbitImproved* orbit = MouseOrbitImproved::instance.get();
            SceneObject* walker = gm.CharacterObj.get();
            SceneObject* door = gm.selectedVehicle->findChild("DriveIn");
            ASSERT_TRUE(orbit && walker && door);
            orbit->x = static_cast<float>(heading);
            orbit->y = pitch;
            advanceFrames(2);
            walker->transform().setPosition(door->transform().position() - Vector3(0, 1, 0));
            for (int frame = 0; frame < 90; ++frame) {
                advanceFrames(1);
                expectCameraClear("frame " + std::to_string(frame) + " after boarding");
            }
        }
}

}  // namespace
}  // namespace br
