/*
 * Small building steps for scenes: each helper creates an object or adds one component to an
 * object it is given, sets it up and returns a reference for the caller to go on with. Objects
 * usually come from place(), pose() or volume(); mesh(), named() and figureAnimator() then add to
 * them, with looks made by material().
 */
#include "content/SceneKit.h"

#include "content/LevelData.h"
#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace br::SceneKit {

namespace {

// The words of the figures' animator states and parameters. Order matters: "sitting" must not
// read as a stand, "walkandrun" reads as running.
std::shared_ptr<const FigureActionMap> figureActions() {
    // Built on the first call and kept for the whole run; each later figure gets the same
    // read-only map instead of a copy.
    static const auto map = [] {
        auto m = std::make_shared<FigureActionMap>();
        m->stateWords = {
            {"sit", FigureAction::Sitting}, {"seat", FigureAction::Sitting}, {"lying", FigureAction::Lying},
            {"lie", FigureAction::Lying},   {"dead", FigureAction::Lying},   {"fall", FigureAction::Lying},
            {"run", FigureAction::Running}, {"walk", FigureAction::Walking}, {"move", FigureAction::Walking}};
        m->flags = {{"sit", FigureAction::Sitting},       {"Sit", FigureAction::Sitting},
                    {"sitting", FigureAction::Sitting},   {"isSitting", FigureAction::Sitting},
                    {"isSit", FigureAction::Sitting},     {"lie", FigureAction::Lying},
                    {"Lie", FigureAction::Lying},         {"lying", FigureAction::Lying},
                    {"isDead", FigureAction::Lying},      {"run", FigureAction::Running},
                    {"Run", FigureAction::Running},       {"isRunning", FigureAction::Running},
                    {"walk", FigureAction::Walking},      {"Walk", FigureAction::Walking},
                    {"isWalking", FigureAction::Walking}, {"walking", FigureAction::Walking}};
        m->speeds = {"Speed", "speed", "Forward"};
        return std::shared_ptr<const FigureActionMap>(m);
    }();
    return map;
}

}  // namespace

Animator& figureAnimator(SceneObject& object) {
    Animator& animator = object.addComponent<Animator>();
    animator.setFigureActions(figureActions());
    return animator;
}

// Position and yaw are relative to the parent. Under an unturned, unscaled parent at (10, 0, 0),
// position (1, 0, 0) ends up at (11, 0, 0) in the world; pose() would put it at (1, 0, 0).
SceneObject& place(Scene& scene, SceneObject* parent, std::string name, Vector3 position, float yaw) {
    SceneObject& o = scene.createObject(std::move(name), parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalRotation(Quat::euler(0, yaw, 0));
    return o;
}

// The parent only groups the object here: the world pose is set after parenting, so the parent's
// own place does not shift it.
SceneObject& pose(Scene& scene, SceneObject* parent, std::string name, const Pose& p) {
    SceneObject& o = scene.createObject(std::move(name), parent);
    o.transform().setPositionAndRotation(p.position, Quat::euler(0, p.yawDegrees, 0));
    return o;
}

// Each call makes a new material. To share one look between objects, keep the returned pointer and
// pass it to each of them. An empty texture name leaves the material with its colour alone.
std::shared_ptr<Material> material(std::string name, Color colour, std::string texture) {
    auto m = std::make_shared<Material>(std::move(name));
    m->setColor(colour);
    if (!texture.empty()) m->setMainTextureName(std::move(texture));
    return m;
}

// Adds a renderer on each call, so call it once per object.
MeshRenderer& mesh(SceneObject& object, MeshKind kind, Vector3 size, std::shared_ptr<Material> look) {
    MeshRenderer& r = object.addComponent<MeshRenderer>();
    r.setPrimitive(kind, size);
    r.setSharedMaterial(std::move(look));
    return r;
}

MeshRenderer& named(SceneObject& object, std::string meshName, std::shared_ptr<Material> look, Vector3 size) {
    MeshRenderer& r = object.addComponent<MeshRenderer>();
    r.setPrimitive(MeshKind::Named, size);
    r.setNamedMesh(std::move(meshName));
    r.setSharedMaterial(std::move(look));
    return r;
}

// The centre and yaw are in world space, whatever the parent. The box's size goes to the collider
// and the object's scale is left alone, so children added later are not stretched by it.
SceneObject& volume(Scene& scene, SceneObject* parent, std::string name, const Box& box, bool trigger,
                    std::string tag) {
    SceneObject& o = scene.createObject(std::move(name), parent);
    o.transform().setPositionAndRotation(box.center, Quat::euler(0, box.yawDegrees, 0));
    o.setTag(std::move(tag));
    BoxCollider& c = o.addComponent<BoxCollider>();
    c.setSize(box.size);
    c.setTrigger(trigger);
    return o;
}

}  // namespace br::SceneKit
