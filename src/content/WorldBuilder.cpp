#include "content/WorldBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/LevelBuilder.h"
#include "content/LevelData.h"
#include "content/SceneKit.h"
#include "content/StreetLayout.h"
#include "content/UiFactory.h"
#include "gameplay/CheckPointController.h"
#include "gameplay/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PathMover.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"
#include "world/AnimalAndCowBoy.h"
#include "world/AnimalPickDropController.h"
#include "world/AnimalTruckController.h"
#include "world/AnimalsAnimationController.h"
#include "world/CivilianController.h"
#include "world/HeliFanRotation.h"
#include "world/PEDestoryTimed.h"
#include "world/WalkEvent.h"
#include "world/WaterAnim.h"
#include "world/WeatherController.h"
#include "world/moveTowards.h"

namespace br {
namespace {

using SceneKit::rgb;
using Test = AnimatorCondition::Test;

// A repeatable 0..1 value from a number, so a level looks the same every run.
float hash01(int n, int salt) {
    uint32_t h = static_cast<uint32_t>(n) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float flatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

float distanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

bool insideBox(const Box& box, const Vector3& p, float margin) {
    const Vector3 local = glm::inverse(Quat::euler(0, box.yawDegrees, 0)) * (p - box.center);
    return std::abs(local.x) < box.size.x * 0.5f + margin && std::abs(local.z) < box.size.z * 0.5f + margin;
}

// Whether a prop of `radius` at `at` keeps clear of the road, the water, the stops, the starts and
// the walkers' paths.
bool clearOf(const LevelData& level, const Vector3& at, float radius) {
    if (distanceToRoad(level.road, at) < level.road.width * 0.5f + radius + 1.5f) return false;
    for (const Box& w : level.water)
        if (insideBox(w, at, radius + 3)) return false;
    for (const StopData& stop : level.stops)
        if (flatDistance(stop.zone.position, at) < 16 + radius) return false;
    if (level.finalStop && flatDistance(level.finalStop->position, at) < 16 + radius) return false;
    for (const Vector3& p : {level.busStart.position, level.characterStart.position})
        if (!level.truck && flatDistance(p, at) < 12 + radius) return false;
    if (level.truck) {
        if (flatDistance(level.truck->start.position, at) < 14 + radius) return false;
        if (insideBox(level.truck->pickUp, at, radius + 12) ||
            insideBox(level.truck->dropOff, at, radius + 12))
            return false;
    }
    for (const PedestrianPath& walk : level.pedestrians)
        for (size_t i = 0; i + 1 < walk.points.size(); ++i)
            if (distanceToSegment(at, walk.points[i], walk.points[i + 1]) < radius + 1.5f) return false;
    if (level.cutScene && level.cutScene->revealedCheckpoint &&
        insideBox(*level.cutScene->revealedCheckpoint, at, radius + 4))
        return false;
    return true;
}

// The mound a dune of `size` shows above the ground, as a collider: the upper half of the
// ellipsoid the dune's mesh is cut from (its centre sunk 0.175 of the height, so 0.325 of the
// height stands above the ground).
void duneCollider(SceneObject& o, const Vector3& size) {
    constexpr int kRings = 12, kSegments = 24;
    const Vector3 half = size * 0.5f;
    const float sunk = -0.175f * size.y;
    std::vector<Vector3> vertices{{0, sunk + half.y, 0}};
    for (int r = 1; r <= kRings; ++r) {
        const float down = static_cast<float>(r) / kRings * Mathf::kPi * 0.5f;
        for (int k = 0; k < kSegments; ++k) {
            const float round = static_cast<float>(k) / kSegments * Mathf::kPi * 2;
            vertices.push_back({half.x * std::sin(down) * std::cos(round), sunk + half.y * std::cos(down),
                                half.z * std::sin(down) * std::sin(round)});
        }
    }
    std::vector<uint32_t> indices;
    auto at = [](int ring, int k) {
        return static_cast<uint32_t>(1 + (ring - 1) * kSegments + k % kSegments);
    };
    for (int k = 0; k < kSegments; ++k)
        indices.insert(indices.end(), {0u, at(1, k + 1), at(1, k)});
    for (int r = 1; r < kRings; ++r)
        for (int k = 0; k < kSegments; ++k)
            indices.insert(indices.end(), {at(r, k), at(r, k + 1), at(r + 1, k), at(r + 1, k), at(r, k + 1),
                                           at(r + 1, k + 1)});
    o.addComponent<MeshCollider>().setMesh(std::move(vertices), std::move(indices));
}

// Rocks, cacti, signs and dunes stop a vehicle and a camera whatever the level file says: they
// stand beside the road, where a bus that runs wide or a camera swinging round meets them.
bool solidTerrain(const std::string& mesh) {
    return mesh == "rock" || mesh == "cactus" || mesh == "sign" || mesh == "dune";
}

SceneObject& prop(Scene& scene, SceneObject& parent, const std::string& mesh, const Vector3& at, float yaw,
                  const Vector3& size, const Color& colour, bool solid) {
    SceneObject& o = SceneKit::place(scene, &parent, mesh, at, yaw);
    SceneKit::named(o, mesh, SceneKit::material(mesh, colour), size);
    if (mesh == "dune") {
        duneCollider(o, size);
    } else if (solid || solidTerrain(mesh)) {
        BoxCollider& box = o.addComponent<BoxCollider>();
        box.setSize(size);
        box.setCenter({0, size.y * 0.5f, 0});
    }
    return o;
}

void buildGround(Scene& scene, SceneObject& root, const SceneryData& scenery) {
    SceneObject& ground = SceneKit::place(scene, &root, "Ground", {100, 0.0f, 200});
    MeshRenderer& surface =
        SceneKit::mesh(ground, MeshKind::Plane, {3000, 1, 3000},
                       SceneKit::material("Ground", scenery.ground, scenery.groundTexture));
    surface.material().setTextureScale(Material::kMainTexture, {300, 300});
}

void buildRoadside(Scene& scene, SceneObject& root, const LevelData& level, const SceneryData& scenery) {
    const Road& road = level.road;
    int n = 0;
    for (size_t r = 0; r < scenery.roadside.size(); ++r) {
        const RoadsideRow& row = scenery.roadside[r];
        float carried = hash01(static_cast<int>(r), 7) * row.every;
        for (size_t i = 0; i + 1 < road.points.size(); ++i) {
            const Vector3 a = road.points[i], b = road.points[i + 1];
            const float length = glm::length(b - a);
            const Vector3 dir = (b - a) / std::max(length, 0.01f);
            const Vector3 right{dir.z, 0, -dir.x};
            const float yaw = std::atan2(dir.x, dir.z) * Mathf::kRad2Deg;
            for (float s = carried; s < length; s += row.every, ++n) {
                for (int side : {-1, 1}) {
                    if (row.side != 0 && row.side != side) continue;
                    const float vary = 0.8f + 0.4f * hash01(n * 2 + side, static_cast<int>(r));
                    const Vector3 size = row.size * vary;
                    const float radius = std::max(size.x, size.z) * 0.5f;
                    // Street lamps stand in line at the kerb; everything else strays a little.
                    const bool lamp = row.mesh == "lamp" || row.mesh == "streetlight";
                    const float stray = lamp ? 0.0f : 2.0f * hash01(n, static_cast<int>(r) + 11);
                    const float out = road.width * 0.5f + row.offset + radius + stray;
                    const Vector3 at = a + dir * s + right * (static_cast<float>(side) * out);
                    if (!clearOf(level, at, radius)) continue;
                    // Buildings face the road and lamps reach over it; everything else turns a
                    // little at random.
                    const float turn =
                        row.solid || lamp ? yaw + (side > 0 ? -90.0f : 90.0f) : hash01(n, 3) * 360.0f;
                    prop(scene, root, row.mesh, at, turn, size, row.colour, row.solid);
                }
            }
            carried = std::fmod(carried + row.every - std::fmod(length, row.every), row.every);
        }
    }
}

// --- Streets ---------------------------------------------------------------------------------

// The shared look of each kind of street piece (one material each, so the copies draw together).
std::shared_ptr<Material> streetLook(const StreetPiece& piece, const SceneryData& scenery) {
    static const std::shared_ptr<Material> edgeLine = SceneKit::material("EdgeLine", rgb(238, 238, 232));
    static const std::shared_ptr<Material> centreLine = SceneKit::material("CentreLine", rgb(250, 208, 52));
    static const std::shared_ptr<Material> kerb = SceneKit::material("Pavement", rgb(200, 196, 188));
    static const std::shared_ptr<Material> crossing = SceneKit::material("Crossing", rgb(245, 245, 240));
    static const std::shared_ptr<Material> sign = SceneKit::material("RoadSign", rgb(255, 255, 255));
    static const std::array<std::shared_ptr<Material>, 6> paints{
        SceneKit::material("CarPaintRed", rgb(178, 34, 40)),
        SceneKit::material("CarPaintBlue", rgb(40, 80, 160)),
        SceneKit::material("CarPaintWhite", rgb(232, 232, 228)),
        SceneKit::material("CarPaintSilver", rgb(150, 156, 162)),
        SceneKit::material("CarPaintGreen", rgb(46, 110, 70)),
        SceneKit::material("CarPaintYellow", rgb(226, 180, 40))};
    switch (piece.part) {
        case StreetPart::EdgeLine:
            return edgeLine;
        case StreetPart::CentreLine:
            return centreLine;
        case StreetPart::Kerb:
            return kerb;
        case StreetPart::Crossing:
            return crossing;
        case StreetPart::CrossingPost:
        case StreetPart::BendSign:
        case StreetPart::StopAheadSign:
            return sign;
        case StreetPart::ParkedCar:
            return paints[static_cast<size_t>(piece.paint) % paints.size()];
        case StreetPart::Verge:
            break;
    }
    // A verge is the level's own ground, worn a shade darker by the traffic.
    const Color g = scenery.ground;
    return SceneKit::material("Verge", {g.r * 0.95f, g.g * 0.91f, g.b * 0.84f, 1}, scenery.groundTexture);
}

const char* streetName(StreetPart part) {
    switch (part) {
        case StreetPart::EdgeLine:
            return "EdgeLine";
        case StreetPart::CentreLine:
            return "CentreLine";
        case StreetPart::Kerb:
            return "Kerb";
        case StreetPart::Verge:
            return "Verge";
        case StreetPart::Crossing:
            return "Crossing";
        case StreetPart::CrossingPost:
            return "CrossingPost";
        case StreetPart::BendSign:
            return "BendSign";
        case StreetPart::StopAheadSign:
            return "StopAheadSign";
        case StreetPart::ParkedCar:
            return "ParkedCar";
    }
    return "Street";
}

// What already stands by the road (the rows and the landmarks), for the parked cars to keep off.
std::vector<GroundTaken> groundTaken(const SceneObject& surroundings, const SceneryData& scenery) {
    std::vector<GroundTaken> taken;
    for (size_t i = 0; i < surroundings.childCount(); ++i) {
        const SceneObject& o = *surroundings.child(i);
        const MeshRenderer* r = o.getComponent<MeshRenderer>();
        if (!r || o.name() == "Ground") continue;
        // A lamp stands on its pole; its arm reaches over the traffic.
        const bool lamp = o.name() == "lamp" || o.name() == "streetlight";
        const float yaw = Quat::eulerAngles(o.transform().rotation()).y;
        taken.push_back(
            {o.transform().position(), lamp ? Vector3(0.4f, 1, 0.4f) : r->size(), lamp ? 0.0f : yaw});
    }
    for (const PropData& p : scenery.props)
        taken.push_back({p.position, p.size, p.yawDegrees});
    return taken;
}

// The level's streets; `surroundings` (none on a level without scenery of its own) holds what
// already stands by the road.
void buildStreets(Scene& scene, SceneObject& level, const LevelData& data, const SceneObject* surroundings) {
    const SceneryData scenery = data.scenery.value_or(SceneryData{});
    SceneObject& root = scene.createObject("Streets", &level);
    std::vector<StreetPiece> pieces = StreetLayout::markings(data.road);
    for (auto more : {StreetLayout::edges(data), StreetLayout::crossings(data),
                      StreetLayout::crossingPosts(data), StreetLayout::signs(data),
                      StreetLayout::parkedCars(data, surroundings ? groundTaken(*surroundings, scenery)
                                                                  : std::vector<GroundTaken>{})})
        pieces.insert(pieces.end(), more.begin(), more.end());
    int n = 0;
    for (const StreetPiece& piece : pieces) {
        SceneObject& o = SceneKit::place(scene, &root, streetName(piece.part) + std::to_string(++n),
                                         piece.position, piece.yawDegrees);
        SceneKit::named(o, piece.mesh, streetLook(piece, scenery), piece.size);
        const bool solid = piece.part == StreetPart::ParkedCar || piece.part == StreetPart::BendSign ||
                           piece.part == StreetPart::StopAheadSign || piece.part == StreetPart::CrossingPost;
        if (!solid) continue;
        BoxCollider& box = o.addComponent<BoxCollider>();
        box.setSize(piece.size);
        box.setCenter({0, piece.size.y * 0.5f, 0});
    }
}

void addMotion(Scene& scene, SceneObject& parent, SceneObject& o, const PropData& p) {
    if (p.motion.kind == PropMotion::Kind::Spin) {
        HeliFanRotation& spin = o.addComponent<HeliFanRotation>();
        spin.Speed = p.motion.speed;
        spin.HeliAxisToRotate = static_cast<HeliFanRotation::Axis>(p.motion.axis);
        // The spin sets the local rotation, so the yaw lives on a holder above it.
        spin.rot = 0;
    }
    if (p.motion.kind == PropMotion::Kind::Glide) {
        SceneObject& goal = SceneKit::place(scene, &parent, o.name() + "Target", p.motion.to);
        moveTowards& glide = o.addComponent<moveTowards>();
        glide.target = &goal;
        glide.time = p.motion.speed;
    }
}

void buildProp(Scene& scene, SceneObject& parent, const PropData& p) {
    if (p.motion.kind == PropMotion::Kind::Spin) {
        // A spinning part turns about its own axes: the holder carries the place and the yaw.
        SceneObject& holder = SceneKit::place(scene, &parent, p.mesh + "Mount", p.position, p.yawDegrees);
        SceneObject& o = prop(scene, holder, p.mesh, {0, 0, 0}, 0, p.size, p.colour, p.solid);
        addMotion(scene, holder, o, p);
        return;
    }
    SceneObject& o = prop(scene, parent, p.mesh, p.position, p.yawDegrees, p.size, p.colour, p.solid);
    addMotion(scene, parent, o, p);
}

void buildScenery(Scene& scene, SceneObject& level, const LevelData& data, SceneObject* cutSceneObject) {
    if (!data.scenery) return;
    const SceneryData& scenery = *data.scenery;
    if (SceneObject* plain = level.findChild("Scenery")) plain->setActive(false);
    SceneObject& root = scene.createObject("Surroundings", &level);
    buildGround(scene, root, scenery);
    buildRoadside(scene, root, data, scenery);
    for (const PropData& p : scenery.props)
        buildProp(scene, p.cutScene && cutSceneObject ? *cutSceneObject : root, p);
}

// --- Pedestrians, weather zones, water ----------------------------------------------------------

void dressPedestrians(SceneObject& level, const AudioClipPtr& hey, const AudioClipPtr& step) {
    SceneObject* walkers = level.findChild("Pedestrians");
    for (size_t i = 0; walkers && i < walkers->childCount(); ++i) {
        SceneObject& walker = *walkers->child(i);
        if (!walker.getComponent<PathMover>()) continue;
        Rigidbody& body = walker.addComponent<Rigidbody>();
        // Light, so the knock sends the figure sliding; upright, as the lying pose is animated.
        body.setMass(6);
        body.setKinematic(true);
        body.setConstraints(RigidbodyConstraints::FreezeRotation);
        CapsuleCollider& capsule = walker.addComponent<CapsuleCollider>();
        capsule.setRadius(0.35f);
        capsule.setHeight(1.75f);
        capsule.setCenter({0, 0.9f, 0});
        walker.addComponent<AudioSource>().setClip(hey);
        if (Animator* animator = walker.getComponent<Animator>()) {
            animator->addStateRule({"lying", {{"isDeath", Test::IsTrue}}});
            animator->addStateRule({"standing", {{"isStop", Test::IsTrue}}});
            animator->addStateRule({"walking", {}});
        }
        if (MeshRenderer* look = walker.getComponent<MeshRenderer>())
            look->setNamedMesh("pedestrian" + std::to_string(i % 4));
        walker.addComponent<CivilianController>();
        walker.addComponent<PEDestoryTimed>();
        WalkEvent& steps = walker.addComponent<WalkEvent>();
        steps.source = walker.getComponent<AudioSource>();
        steps.walk_clip = step;
    }
}

void dressRoute(SceneObject& level) {
    SceneObject* route = level.findChild("Route");
    for (size_t i = 0; route && i < route->childCount(); ++i) {
        SceneObject& o = *route->child(i);
        if (o.compareTag(WeatherController::kRainTag) || o.compareTag(WeatherController::kSnowTag))
            o.addComponent<WeatherController>();
        if (SceneObject* surface = o.compareTag("Water") ? o.findChild("Surface") : nullptr) {
            WaterAnim& water = surface->addComponent<WaterAnim>();
            water.thisRenderer = surface->getComponent<MeshRenderer>();
            water.Speed = WorldBuilder::kWaterScrollSpeed;
        }
    }
}

// --- The animal-truck levels ---------------------------------------------------------------------

Animator& animalAnimator(SceneObject& o) {
    Animator& a = SceneKit::figureAnimator(o);
    for (auto [trigger, state] :
         {std::pair{"idle", "idle"}, std::pair{"walk", "walking"}, std::pair{"run", "running"},
          std::pair{"fight", "fighting"}, std::pair{"eat", "eating"}})
        a.addStateRule({state, {{trigger, Test::Triggered}}});
    a.setState("idle");
    return a;
}

// A herd standing around a point, facing `yaw`.
SceneObject& herd(Scene& scene, SceneObject& parent, const std::string& name, const std::string& kind,
                  const Vector3& centre, float yaw, int count) {
    SceneObject& group = SceneKit::place(scene, &parent, name, centre, yaw);
    group.transform().setPosition(centre);
    for (int i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i) * 2.39996f;
        const float r = 1.2f + 0.9f * std::sqrt(static_cast<float>(i));
        SceneObject& a = SceneKit::place(scene, &group, "Animal" + std::to_string(i + 1),
                                         {r * std::cos(angle), 0, r * std::sin(angle)}, hash01(i, 5) * 360);
        SceneKit::named(a, kind, SceneKit::material(kind, rgb(255, 255, 255)), {0.9f, 1.2f, 1.8f});
        animalAnimator(a);
    }
    return group;
}

void buildRoaming(Scene& scene, SceneObject& root, const AnimalData& animals) {
    for (size_t i = 0; i < animals.roaming.size(); ++i) {
        const RoamingAnimal& r = animals.roaming[i];
        SceneObject& path = scene.createObject("AnimalPath" + std::to_string(i + 1), &root);
        for (size_t p = 0; p < r.points.size(); ++p)
            SceneKit::place(scene, &path, "Waypoint" + std::to_string(p), r.points[p]);
        SceneObject& a = SceneKit::place(scene, &root, "Roaming" + std::to_string(i + 1), r.points.front());
        SceneKit::named(a, r.kind, SceneKit::material(r.kind, rgb(255, 255, 255)), {0.9f, 1.2f, 1.8f});
        animalAnimator(a);
        PathMover& mover = a.addComponent<PathMover>();
        mover.setPath(&path);
        mover.setStartOnFirstFrame(false);
        mover.setTurnSpeed(180);
        mover.setEndMode(PathEndMode::PingPong);
        SphereCollider& trigger = a.addComponent<SphereCollider>();
        trigger.setRadius(r.radius);
        trigger.setTrigger(true);
        a.addComponent<AnimalsAnimationController>();
    }
}

void buildCowboy(Scene& scene, SceneObject& root, const Pose& pose) {
    SceneObject& path = scene.createObject("CowboyPath", &root);
    const Vector3 ahead = Quat::euler(0, pose.yawDegrees, 0) * Vector3(0, 0, 6);
    SceneKit::place(scene, &path, "Waypoint0", pose.position);
    SceneKit::place(scene, &path, "Waypoint1", pose.position + ahead);
    SceneObject& cowboy = SceneKit::place(scene, &root, "Cowboy", pose.position, pose.yawDegrees);
    SceneKit::named(cowboy, "man", SceneKit::material("Cowboy", rgb(150, 95, 50)), {0.5f, 1.8f, 0.35f});
    Animator& anim = SceneKit::figureAnimator(cowboy);
    anim.addStateRule({"standing", {{"idle", Test::Triggered}}});
    anim.setState("walking");
    PathMover& stroll = cowboy.addComponent<PathMover>();
    stroll.setPath(&path);
    stroll.setSpeed(1.1f);
    cowboy.addComponent<AnimalAndCowBoy>().cowBoyAnim = &anim;
}

struct TruckHerds {
    SceneObject* truckGroup = nullptr;    // the truck controller's: the herd at the pen, the loaded gate
    SceneObject* managerGroup = nullptr;  // the gameplay controller's: the herd aboard, the herd dropped
};

void buildTruckLevel(Scene& scene, SceneObject& level, const LevelData& data, GameManager& gm,
                     TruckHerds& herds, SceneObject* cut) {
    if (!data.truck || !data.animals) return;
    const AnimalData& animals = *data.animals;
    SceneObject& root = scene.createObject("Animals", &level);
    buildRoaming(scene, root, animals);
    buildCowboy(scene, root, animals.cowboy);

    // The animal points: the pick-up first, the drop-off once the herd is aboard.
    SceneObject* route = level.findChild("Route");
    SceneObject* pick = route ? route->findChild(LevelBuilder::kPickUpName) : nullptr;
    SceneObject* drop = route ? route->findChild(LevelBuilder::kDropOffName) : nullptr;
    if (auto* holder = level.getComponent<CheckPointController>()) {
        holder->dropPointsAnimals = {pick, drop};
        holder->otherActivity = true;
    }
    for (SceneObject* point : {pick, drop})
        if (point) {
            point->addComponent<AnimalPickDropController>();
            point->setActive(false);
        }

    // The truck's group (switched on after the opening cut scene): the herd waiting in the pen and
    // the empty drop-off pen's closed gate.
    SceneObject& truckGroup = scene.createObject("TruckHerd" + std::to_string(data.number), &root);
    herd(scene, truckGroup, "AtPen", animals.herd, data.truck->pickUp.center - Vector3(0, 1.5f, 0),
         data.truck->pickUp.yawDegrees, 6);
    SceneObject& gate =
        SceneKit::place(scene, &truckGroup, "DropGate", data.truck->dropOff.center - Vector3(0, 1.5f, 0),
                        data.truck->dropOff.yawDegrees);
    SceneKit::named(gate, "fence", SceneKit::material("Gate", rgb(150, 110, 70)), {6, 1.4f, 1});
    truckGroup.setActive(false);
    herds.truckGroup = &truckGroup;

    // The animal points stay off until the opening cut scene ends, so the cut scene carries its own
    // copies of the two pens (the herd waiting in the first) for its shots; the truck's group and
    // the points take over where they stood.
    if (cut) {
        const Box& pen = data.truck->pickUp;
        const Box& empty = data.truck->dropOff;
        herd(scene, *cut, "PenPreview", animals.herd, pen.center - Vector3(0, 1.5f, 0), pen.yawDegrees, 6);
        for (auto [name, box] : {std::pair{"PenFence", &pen}, std::pair{"DropOffFence", &empty}}) {
            SceneObject& fence = SceneKit::place(scene, cut, name, box->center - Vector3(0, box->center.y, 0),
                                                 box->yawDegrees);
            SceneKit::named(fence, "pen", SceneKit::material("Pen", rgb(140, 100, 60)), box->size);
        }
    }

    // The gameplay controller's group rides on the truck: the herd aboard, and the herd let out
    // behind the truck where it stands at the drop-off.
    SceneObject* onTruck = data.number == 4 ? gm.level4Animals.get() : gm.level7Animals.get();
    if (onTruck) {
        SceneObject& aboard = herd(scene, *onTruck, "Aboard", animals.herd, {0, 1.4f, -1.8f}, 0, 4);
        aboard.transform().setLocalPosition({0, 1.4f, -1.8f});
        aboard.transform().setLocalScale({0.5f, 0.8f, 0.5f});
        aboard.setActive(false);
        SceneObject& out = herd(scene, *onTruck, "LetOut", animals.herd, {0, 0, -9}, 0, 6);
        out.transform().setLocalPosition({0, 0, -9});
        out.setActive(false);
        herds.managerGroup = onTruck;
    }
}

// --- Cut scenes -----------------------------------------------------------------------------------

PoseKey shot(float t, const Vector3& from, const Vector3& at,
             KeyInterpolation ease = KeyInterpolation::Smooth) {
    PoseKey k;
    k.time = t;
    k.position = from;
    k.eulerAngles = Quat::eulerAngles(Quat::lookRotation(at - from));
    k.interpolation = ease;
    return k;
}

Vector3 along(const Road& road, float fraction) {
    const float target = roadLength(road) * std::clamp(fraction, 0.0f, 1.0f);
    float walked = 0;
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        const float len = glm::length(road.points[i + 1] - road.points[i]);
        if (walked + len >= target && len > 0)
            return road.points[i] + (road.points[i + 1] - road.points[i]) * ((target - walked) / len);
        walked += len;
    }
    return road.points.back();
}

// The opening of a truck level: it opens on the herd waiting in its pen with the cowboy, swings
// round it, rises over the route to the drop-off and comes back behind the truck as the player
// takes it. The water on the way shows in passing, never as a shot of its own: seen alone it reads
// as a bare blue square.
std::vector<PoseKey> openingShots(const LevelData& data, float length) {
    const TruckData& truck = *data.truck;
    const Vector3 start = truck.start.position;
    const Vector3 heading = Quat::euler(0, truck.start.yawDegrees, 0) * Vector3(0, 0, 1);
    const Vector3 pen = truck.pickUp.center;
    const Vector3 dropOff = truck.dropOff.center;
    const Vector3 up{0, 1, 0};
    return {shot(0, pen + Vector3(14, 9, -14), pen), shot(length * 0.22f, pen + Vector3(-10, 6, -12), pen),
            shot(length * 0.45f, start + up * 40.0f - heading * 30.0f, along(data.road, 0.5f)),
            shot(length * 0.72f, dropOff + Vector3(-16, 14, -16), dropOff),
            shot(length, start - heading * 11.0f + up * 5.0f, start + heading * 10.0f)};
}

// A triggered cut scene: from the bus up and over to what the cut scene shows, round it, and back down
// behind the bus.
std::vector<PoseKey> triggeredShots(const LevelData& data, const Vector3& subject, float length) {
    const Box& trigger = *data.cutScene->trigger;
    const Vector3 bus = trigger.center - Vector3(0, trigger.center.y, 0);
    const Vector3 heading = Quat::euler(0, trigger.yawDegrees, 0) * Vector3(0, 0, 1);
    const Vector3 up{0, 1, 0};
    const Vector3 side = glm::normalize(glm::cross(up, subject - bus) + Vector3(1e-3f, 0, 0));
    return {shot(0, bus - heading * 11.0f + up * 5.0f, bus + heading * 10.0f),
            shot(length * 0.25f, bus + up * 28.0f - heading * 6.0f, subject),
            shot(length * 0.5f, subject + side * 18.0f + up * 8.0f - heading * 8.0f, subject),
            shot(length * 0.75f, subject - side * 16.0f + up * 10.0f + heading * 6.0f, subject),
            shot(length, bus - heading * 11.0f + up * 5.0f, bus + heading * 10.0f)};
}

void buildCutScene(Scene& scene, GameManager& gm, const LevelData& data, SceneObject& cut) {
    TimelinePlayer* timeline = cut.getComponent<TimelinePlayer>();
    if (!timeline || !data.cutScene) return;
    const float length = timeline->duration();
    PoseTrack camera{gm.cinematicCam, {}};
    if (data.truck) {
        camera.keys = openingShots(data, length);
    } else if (data.cutScene->trigger) {
        // A bus level's timeline waits for its trigger (its object is on from the start).
        timeline->setEnabled(false);
        Vector3 subject = data.cutScene->revealedCheckpoint ? data.cutScene->revealedCheckpoint->center
                                                            : along(data.road, 0.6f);
        if (cut.childCount() > 0) {
            Vector3 sum{0, 0, 0};
            for (size_t i = 0; i < cut.childCount(); ++i)
                sum += cut.child(i)->transform().position();
            subject = sum / static_cast<float>(cut.childCount());
        }
        camera.keys = triggeredShots(data, subject, length);
        // What the cut scene shows rises into view in its first seconds and stays.
        for (size_t i = 0; i < cut.childCount(); ++i) {
            SceneObject* shown = cut.child(i);
            timeline->addActivationTrack({shown, length * 0.2f, 1e9f});
            shown->setActive(false);
        }
    }
    (void)scene;
    timeline->addPoseTrack(std::move(camera));
}

// Moves the truck's ramp to the pose of its animator's state: "open", sloping from the truck's floor
// down to the ground for the herd to walk up; "closed", lifted level and slid in under the floor,
// out of the way of the driver's view.
class RampSlide : public Component {
  public:
    static constexpr float kOpenDegrees = -33;
    static constexpr float kSlideIn = 2.3f;  // metres forward under the floor
    static constexpr float kSecondsToMove = 0.8f;

    void onFirstFrame() override { m_home = object().transform().localPosition(); }
    void onFrame() override {
        const Animator* animator = object().getComponent<Animator>();
        const float target = animator && animator->state() == "closed" ? 1.0f : 0.0f;
        const float step = time().deltaTime / kSecondsToMove;
        m_closed =
            std::abs(target - m_closed) <= step ? target : m_closed + (target > m_closed ? step : -step);
        object().transform().setLocalEulerAngles({kOpenDegrees * (1 - m_closed), 0, 0});
        object().transform().setLocalPosition(m_home + Vector3(0, -0.1f, kSlideIn) * m_closed);
    }

  private:
    Vector3 m_home{0, 0, 0};
    float m_closed = 0;  // 0 open, 1 closed
};

// --- Scene-wide controls -------------------------------------------------------------------------

void buildWeatherControls(Scene& scene, GameManager& gm) {
    SceneObject& controls = scene.createObject(WorldBuilder::kWeatherControlsName);
    Ref<WeatherController> weather(&controls.addComponent<WeatherController>());
    UiFactory ui(scene);
    ui.setDrawOrder(5);
    // Each alert panel carries the button that flips its weather. The same zone can be entered again
    // with the weather already falling, so the caption says what a press will do.
    auto addButton = [&](const Ref<SceneObject>& alert, const Ref<SceneObject>& effect, const char* name,
                         const char* start, const char* stop, void (WeatherController::*enable)()) {
        if (!alert) return;
        const bool falling = effect && effect->activeInHierarchy();
        Button& button = ui.button(alert.get(), name, falling ? stop : start, {640, 345}, {220, 50},
                                   rgb(40, 170, 80, 235));
        Ref<UiText> caption(button.object().findChild("Caption")->getComponent<UiText>());
        button.onClick.add([weather, enable, effect, caption, start, stop] {
            if (weather) (weather.get()->*enable)();
            if (caption) caption->setText(effect && effect->activeInHierarchy() ? stop : start);
        });
    };
    addButton(gm.rainAlert, gm.RainObj, WorldBuilder::kRainButtonName, WorldBuilder::kRainStartCaption,
              WorldBuilder::kRainStopCaption, &WeatherController::RainEnabler);
    addButton(gm.snowAlert, gm.SnowFallObj, WorldBuilder::kSnowButtonName, WorldBuilder::kSnowStartCaption,
              WorldBuilder::kSnowStopCaption, &WeatherController::SnowFallEnabler);
}

void buildTruckController(Scene& scene, GameManager& gm, const std::vector<TruckHerds>& herds) {
    SceneObject* truck = gm.animalTruck.get();
    if (!truck) return;
    AnimalTruckController& controller = truck->addComponent<AnimalTruckController>();
    // The ramp hangs on a hinge at the back of the truck's floor.
    SceneObject& slider = scene.createObject("Slider", truck);
    slider.transform().setLocalPosition({0, 1.2f, -4.5f});
    SceneObject& board = scene.createObject("Ramp", &slider);
    board.transform().setLocalPosition({0, 0, -1.1f});
    SceneKit::mesh(board, MeshKind::Box, {2.3f, 0.1f, 2.2f}, SceneKit::material("Ramp", rgb(120, 90, 60)));
    Animator& ramp = slider.addComponent<Animator>();
    ramp.addStateRule({"closed", {{"SliderClose", Test::Triggered}}});
    ramp.setState("open");
    slider.addComponent<RampSlide>();
    controller.sliderAnim = &ramp;
    SceneObject& burst = scene.createObject("CheckpointBurst", truck);
    burst.transform().setLocalPosition({0, 4, 0});
    ParticleSystem& particles = burst.addComponent<ParticleSystem>();
    particles.setEmissionKind("checkpoint");
    controller.chkPointParticle = &particles;
    for (const TruckHerds& h : herds) {
        if (!h.truckGroup) continue;
        (h.managerGroup == gm.level4Animals.get() ? controller.level4Animals : controller.level7Animals) =
            h.truckGroup;
    }
}

}  // namespace

void WorldBuilder::build(Scene& scene, GameManager& gm, const GameContent& content) {
    const AudioClipPtr hey = AudioClip::make("hey", 0.6f);
    const AudioClipPtr step = AudioClip::make("footstep", 0.2f);
    SceneObject* levels = gm.LevelsParent.get();
    std::vector<TruckHerds> herds;
    bool ownGround = false;
    for (size_t i = 0; levels && i < content.levels.size() && i < levels->childCount(); ++i) {
        const LevelData& data = content.levels[i];
        SceneObject& level = *levels->child(i);
        SceneObject* cut = i < gm.allCutScenes.size() ? gm.allCutScenes[i].get() : nullptr;
        buildScenery(scene, level, data, cut);
        // Laid after the scenery, so the parked cars keep off what it put by the road.
        buildStreets(scene, level, data, level.findChild("Surroundings"));
        ownGround = ownGround || data.scenery.has_value();
        dressPedestrians(level, hey, step);
        dressRoute(level);
        TruckHerds h;
        buildTruckLevel(scene, level, data, gm, h, cut);
        if (h.truckGroup) herds.push_back(h);
        if (cut) buildCutScene(scene, gm, data, *cut);
    }
    // Every level lays its own ground, so the scene-wide grass and dunes step aside.
    if (ownGround) {
        SceneObject* env = scene.findRoot("Environment");
        for (SceneObject* plain : {env ? env->findDescendant("Grass") : nullptr,
                                   gm.objectinDeserts ? gm.objectinDeserts->findChild("Dunes") : nullptr})
            if (auto* look = plain ? plain->getComponent<MeshRenderer>() : nullptr) look->setEnabled(false);
    }
    // The scene-wide cacti and rocks of the desert levels are solid: one that stands on or by the
    // road of any level that shows them is put away.
    if (SceneObject* desert = gm.objectinDeserts.get())
        for (size_t c = 0; c < desert->childCount(); ++c) {
            SceneObject& p = *desert->child(c);
            const BoxCollider* box = p.getComponent<BoxCollider>();
            if (!box) continue;
            const float radius = std::max(box->size().x, box->size().z) * 0.5f;
            for (const LevelData& data : content.levels)
                if (data.desertProps && !clearOf(data, p.transform().position(), radius)) p.setActive(false);
        }
    buildWeatherControls(scene, gm);
    buildTruckController(scene, gm, herds);
}

}  // namespace br
