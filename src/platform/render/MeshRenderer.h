#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/VehicleLook.h"

namespace br {

class Material;

/// Shape a renderer draws: a generated primitive of the given size, or a named mesh the
/// backend builds in code.
enum class MeshKind { None, Box, Cylinder, Sphere, Plane, Ribbon, Named };

/// Draws a mesh with a material at its object's transform while enabled and active.
class MeshRenderer : public Component {
  public:
    MeshKind meshKind() const { return m_kind; }
    /// Name of a mesh built in code (MeshKind::Named), or a label for a primitive.
    const std::string& meshName() const { return m_meshName; }
    /// Size of a primitive in metres (box edges; cylinder diameter x, height y; plane x by z).
    Vector3 size() const { return m_size; }
    void setPrimitive(MeshKind kind, const Vector3& sizeMetres);
    void setNamedMesh(std::string name);

    /// The material shared with other renderers (a change shows on all of them).
    std::shared_ptr<Material> sharedMaterial() const { return m_material; }
    /// Shares `material` (nullptr: the backend's default look); drops an own instance.
    void setSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material: on first use a copy of the shared one is made, so a change
    /// (a scrolling offset, a colour) shows on this renderer only.
    Material& material();
    /// Whether this renderer already has its own instance.
    bool hasOwnMaterial() const { return m_ownsMaterial; }

    /// Shape and paint of a vehicle body mesh ("bus"); none draws the backend's plain body.
    const std::optional<VehicleLook>& vehicleLook() const { return m_vehicleLook; }
    void setVehicleLook(std::optional<VehicleLook> look) {
        m_vehicleLook = std::move(look);
        ++m_shapeVersion;
    }
    /// Grows whenever the shape changes (mesh, size, vehicle look), so a backend resolves the
    /// model again only then.
    uint64_t shapeVersion() const { return m_shapeVersion; }
    /// A number no other renderer of this process has, to tell a renderer from one made later at
    /// the same address.
    uint64_t serial() const { return m_serial; }

    /// How far the model's doors and booms are to be open: 0 shut, 1 open (kept within 0..1). The
    /// backend swings them there over a moment. An Animator with an open condition writes it.
    float openAmount() const { return m_openAmount; }
    void setOpenAmount(float amount) { m_openAmount = amount < 0 ? 0.0f : (amount > 1 ? 1.0f : amount); }
    /// Whether the model's own door leaves are drawn; off when the doors are objects of their own.
    bool drawsModelDoors() const { return m_drawsModelDoors; }
    void setDrawsModelDoors(bool draws) { m_drawsModelDoors = draws; }

    /// Lists itself with the render settings while on.
    void onSwitchOn() override;
    void onSwitchOff() override;

  private:
    MeshKind m_kind = MeshKind::None;
    std::string m_meshName;
    Vector3 m_size{1, 1, 1};
    std::shared_ptr<Material> m_material;
    bool m_ownsMaterial = false;
    std::optional<VehicleLook> m_vehicleLook;
    float m_openAmount = 0;
    uint64_t m_shapeVersion = 1;
    uint64_t m_serial = nextSerial();
    static uint64_t nextSerial();
    bool m_drawsModelDoors = true;
};

}  // namespace br
