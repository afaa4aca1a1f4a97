#pragma once

#include <string>
#include <vector>

#include "art/MeshData.h"

namespace br {

/// What a part of a model does when it is drawn.
enum class PartRole {
    /// Drawn as built.
    Static,
    /// Figure limbs and body, posed from the figure's animator.
    LeftArm,
    RightArm,
    LeftLeg,
    RightLeg,
    /// A door leaf: swings open about its pivot as far as its renderer's open amount says.
    Door,
    /// A road wheel: replaced by the vehicle's wheel poses when the object drives.
    Wheel,
    /// A barrier's boom: lifts about its pivot, up towards its axis's turn, as far as its
    /// renderer's open amount says.
    Boom,
};

/// One part of a model: a mesh in the model's space and the point it turns about.
struct ModelPart {
    MeshData mesh;
    PartRole role = PartRole::Static;
    /// Model-space point the part turns about (hip, shoulder, wheel centre, door hinge).
    Vector3 pivot{0, 0, 0};
    /// Axis it turns about, model space (wheel axle, door hinge).
    Vector3 axis{1, 0, 0};
};

/// A mesh built in code, split into parts that move on their own.
struct Model {
    std::vector<ModelPart> parts;
    /// True for people and animals: the renderer poses them from their animator.
    bool figure = false;
    /// True for the sky: drawn as the background, not as geometry.
    bool sky = false;
    /// Texture coordinates come from the world's x and z (unit planes stretched over an area).
    bool worldUv = false;
    /// Texture used when the material names none.
    std::string defaultTexture;

    /// Appends a part that turns about `pivot` on `axis` (unused by a static part) and returns it.
    ModelPart& addPart(PartRole role = PartRole::Static, Vector3 pivot = {0, 0, 0}, Vector3 axis = {1, 0, 0});

    /// Total triangles over all parts.
    size_t triangleCount() const;
    /// Bounds over all parts.
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
};

}  // namespace br
