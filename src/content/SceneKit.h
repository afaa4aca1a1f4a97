#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/MeshRenderer.h"

namespace br {

class Animator;
class Scene;
class SceneObject;
class Material;
class BoxCollider;
struct Box;
struct Pose;

/// Small helpers the scene builders share: placing objects, giving them a look and a collider.
namespace SceneKit {

/// A child object at a local position and yaw (degrees).
SceneObject& place(Scene& scene, SceneObject* parent, std::string name, Vector3 position, float yaw = 0);
/// A world pose object (a start position, an anchor).
SceneObject& pose(Scene& scene, SceneObject* parent, std::string name, const Pose& pose);
/// A shared material of one colour, optionally with a procedural texture by name.
std::shared_ptr<Material> material(std::string name, Color colour, std::string texture = "");
/// Gives the object a primitive mesh.
MeshRenderer& mesh(SceneObject& object, MeshKind kind, Vector3 size, std::shared_ptr<Material> look);
/// Gives the object a mesh built in code by name ("bus", "shelter", "tree"...).
MeshRenderer& named(SceneObject& object, std::string mesh, std::shared_ptr<Material> look,
                    Vector3 size = {1, 1, 1});
/// An Animator for a figure: its states and parameters, in the game's words ("walking", "sit",
/// "isRunning", a "Speed" float), read as the figure's action the renderer poses.
Animator& figureAnimator(SceneObject& object);
/// A box volume from level data: an object at its centre turned by its yaw, with a box collider.
SceneObject& volume(Scene& scene, SceneObject* parent, std::string name, const Box& box, bool trigger,
                    std::string tag = "Untagged");
/// 8-bit colour helper.
constexpr Color rgb(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace SceneKit
}  // namespace br
