#pragma once

#include <cstdint>
#include <span>

#include "art/MeshData.h"

namespace br {

/// Adds low-poly shapes to a MeshData. Shapes are placed through the builder's current
/// transform and take its current colour and paint weight, so a model reads as a list of parts.
/// Texture coordinates run in metres divided by `kMetresPerRepeat`, so a texture tiles at the
/// same scale on every surface.
class MeshBuilder {
  public:
    /// Metres one texture repeat covers on generated surfaces.
    static constexpr float kMetresPerRepeat = 4.0f;

    explicit MeshBuilder(MeshData& mesh) : m_mesh(mesh) {}

    /// Colour of the following parts, and whether the material colour tints them.
    void setColor(const Color& color, bool paintable = false);
    /// Transform applied to the following parts (identity by default).
    void setTransform(const Matrix4& transform);
    const Matrix4& transform() const { return m_transform; }

    /// A quad from four corners in order; its front side follows the winding.
    void quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
              const Vector2& uvScale = {1, 1});
    void triangle(const Vector3& a, const Vector3& b, const Vector3& c);
    /// An axis-aligned box (in the current transform) from its centre and full size.
    void box(const Vector3& center, const Vector3& size);
    /// An upright cylinder about +Y: centre of its base, diameter, height.
    void cylinder(const Vector3& base, float diameter, float height, int segments = 12, bool caps = true);
    /// A cone about +Y from a base circle to a tip.
    void cone(const Vector3& base, float diameter, float height, int segments = 10);
    void sphere(const Vector3& center, float radius, int rings = 6, int segments = 10);
    /// A flat rectangle facing +Y, centred, `sizeX` by `sizeZ`.
    void plane(const Vector3& center, float sizeX, float sizeZ);
    /// A prism: a polygon in the XZ plane (counter-clockwise seen from above) from y0 to y1.
    void prism(std::span<const Vector2> polygon, float y0, float y1);
    /// A strip along +Z, `width` across X and `length` long, centred; u runs 0..1 across and
    /// v one repeat per `width` metres along it (road textures are drawn across their width).
    void ribbon(const Vector3& center, float width, float length);
    /// A vehicle's road wheel centred on `center`, its axle along X: tyre, rim in `rim` and hub,
    /// the rim and hub on the side `outward` (+1 or -1) points to.
    void roadWheel(const Vector3& center, float diameter, float width, float outward, const Color& rim);

  private:
    uint32_t addVertex(const Vector3& localPosition, const Vector3& localNormal, const Vector2& uv);

    MeshData& m_mesh;
    Matrix4 m_transform{1.0f};
    glm::mat3 m_normalMatrix{1.0f};
    uint8_t m_color[4] = {255, 255, 255, 255};
};

/// A colour from its 0xRRGGBB value, opaque.
Color hex(uint32_t rgb);
/// `c` with its red, green and blue scaled by `k`, kept within 0..1; alpha unchanged.
Color shade(const Color& c, float k);

}  // namespace br
