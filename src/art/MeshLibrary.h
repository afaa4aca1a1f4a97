#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "art/Model.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VehicleLook.h"

namespace br {

/// Builds every mesh the game draws, in code, and keeps each one once it is made.
///
/// Primitives take the renderer's size: a Box is centred on the object; a Cylinder (diameter x,
/// height y) and a Sphere (diameter x) are centred too; a Plane (x by z) and a Ribbon (x wide,
/// z long, texture drawn across its width so road markings line up) lie flat at y = 0.
///
/// Named meshes stand on y = 0 at the object's origin and face +Z. A name is matched by its
/// leading word, ignoring case, and a trailing number picks a variant: "building3" a building
/// style, "tree2" a kind of tree. A bus is shaped and painted by the VehicleLook it is given (its
/// fleet entry), never by its number; "bus_glass" is the same body's window glass, drawn
/// see-through over it. The words are one table of name to builder, checked when it
/// compiles to cover the shared list MeshNames::kWords exactly (knownWords() lists them): vehicles, figures
/// and animals, plants and rocks, buildings and stop furniture, route markers, water, road and ground, and
/// the sky backdrop ("sky", "sky_rain", "sky_snow", "sky_sandstorm"). An unknown name draws a plain box.
class MeshLibrary {
  public:
    /// The model of a primitive of the given size (metres).
    const Model& primitive(MeshKind kind, const Vector3& size);
    /// The named model; `variantHint` picks a style when the name carries no number. A vehicle
    /// body ("bus") is built to `look` (none: a plain bus).
    const Model& named(std::string_view name, int variantHint = 0, const VehicleLook* look = nullptr);
    /// Whether the library knows the name (anything else is drawn as a box).
    static bool knowsName(std::string_view name);
    /// Every leading word a name may have, from the same table the models are built from.
    static std::vector<std::string_view> knownWords();

    /// Key a model is kept under (the GPU cache uses the same key).
    static std::string primitiveKey(MeshKind kind, const Vector3& size);
    static std::string namedKey(std::string_view name, int variantHint, const VehicleLook* look = nullptr);

  private:
    std::map<std::string, std::unique_ptr<Model>, std::less<>> m_models;
    std::set<std::string, std::less<>> m_warned;
};

}  // namespace br
