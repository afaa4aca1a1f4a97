/*
 * Turns shapes given in metres into vertices and triangle indices appended to one MeshData. The
 * current transform, colour and paint weight are state that addVertex stamps on each vertex, so
 * they must be set before the shape they apply to. Flat shapes go through quad() or triangle() and
 * get one normal per face; the cylinder, sphere and ribbon write their own normals and indices.
 * Nothing here updates the mesh's bounds: the caller does that after the last shape.
 */
#include "art/MeshBuilder.h"

#include <cmath>

namespace br {

namespace {

// Clamping comes before the conversion so that an overbright value saturates: 1.2 gives 255, where
// the unclamped 306 would wrap to 50.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::clamp01(v) * 255.0f));
}

// Swapping two corners turns the normal round. Three corners in a line have a zero cross product
// and give no direction.
Vector3 faceNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    return normalized(glm::cross(b - a, c - a));
}

}  // namespace

void MeshBuilder::setColor(const Color& color, bool paintable) {
    m_color[0] = toByte(color.r);
    m_color[1] = toByte(color.g);
    m_color[2] = toByte(color.b);
    // The alpha byte carries the paint weight, so the colour's own alpha is dropped.
    m_color[3] = paintable ? 255 : 0;
}

void MeshBuilder::setTransform(const Matrix4& transform) {
    m_transform = transform;
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling, as
    // when a sphere is squashed into a rock. The transform must be invertible, and one that
    // mirrors would flip the triangles' winding, since indices are not reordered.
    m_normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
}

uint32_t MeshBuilder::addVertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    MeshVertex v;
    v.position = Vector3(m_transform * Vector4(p, 1));
    v.normal = normalized(m_normalMatrix * n);
    for (int i = 0; i < 4; ++i)
        v.color[i] = m_color[i];
    v.uv = uv;
    m_mesh.vertices.push_back(v);
    return static_cast<uint32_t>(m_mesh.vertices.size() - 1);
}

void MeshBuilder::quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const Vector2& uvScale) {
    // The normal comes from the first three corners, so the fourth must lie in their plane.
    // Vertices are not shared with neighbouring faces, which keeps edges sharp.
    const Vector3 n = faceNormal(a, b, c);
    const uint32_t i0 = addVertex(a, n, {0, 0});
    // v runs along the edge from a to b and u along the one from a to d, so uvScale.y holds the
    // repeats of the first edge.
    const uint32_t i1 = addVertex(b, n, {0, uvScale.y});
    const uint32_t i2 = addVertex(c, n, {uvScale.x, uvScale.y});
    const uint32_t i3 = addVertex(d, n, {uvScale.x, 0});
    m_mesh.indices.insert(m_mesh.indices.end(), {i0, i1, i2, i0, i2, i3});
}

void MeshBuilder::triangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 n = faceNormal(a, b, c);
    const uint32_t i0 = addVertex(a, n, {0, 0});
    const uint32_t i1 = addVertex(b, n, {0, 1});
    const uint32_t i2 = addVertex(c, n, {1, 1});
    m_mesh.indices.insert(m_mesh.indices.end(), {i0, i1, i2});
}

void MeshBuilder::box(const Vector3& c, const Vector3& s) {
    const Vector3 h = s * 0.5f;
    const float k = 1.0f / kMetresPerRepeat;
    const Vector3 lo = c - h, hi = c + h;
    // Each face: corners wound so the normal points out; uv scale in texture repeats.
    quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z},
         {s.x * k, s.y * k});  // -Z
    quad({hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z},
         {s.x * k, s.y * k});  // +Z
    quad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z},
         {s.z * k, s.y * k});  // -X
    quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z},
         {s.z * k, s.y * k});  // +X
    quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z},
         {s.x * k, s.z * k});  // +Y
    quad({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z},
         {s.x * k, s.z * k});  // -Y
}

// The side has segments + 1 pairs of vertices: the last pair lies on the first but carries the u
// of a full turn, so the texture does not run backwards across the seam. With 12 segments that is
// 26 side vertices, plus 14 for each cap.
void MeshBuilder::cylinder(const Vector3& base, float diameter, float height, int segments, bool caps) {
    const float r = diameter * 0.5f;
    const uint32_t first = static_cast<uint32_t>(m_mesh.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * Mathf::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 n{std::sin(a), 0, std::cos(a)};
        const float u =
            static_cast<float>(i) / static_cast<float>(segments) * diameter * Mathf::kPi / kMetresPerRepeat;
        addVertex(base + n * r, n, {u, 0});
        addVertex(base + n * r + Vector3{0, height, 0}, n, {u, height / kMetresPerRepeat});
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t b0 = first + static_cast<uint32_t>(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        // Going round by increasing angle turns from +Z towards +X: wound for outward normals.
        m_mesh.indices.insert(m_mesh.indices.end(), {b0, t1, t0, b0, b1, t1});
    }
    if (!caps) return;
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? height : 0;
        // Caps need vertices of their own, because the side's normals point outwards and these
        // point straight up or down.
        const Vector3 n{0, cap ? 1.0f : -1.0f, 0};
        const uint32_t centre = addVertex(base + Vector3{0, y, 0}, n, {0.5f, 0.5f});
        const uint32_t ring = static_cast<uint32_t>(m_mesh.vertices.size());
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * Mathf::kPi * static_cast<float>(i) / static_cast<float>(segments);
            addVertex(base + Vector3{std::sin(a) * r, y, std::cos(a) * r}, n,
                      {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        // The bottom cap swaps its last two corners, which turns its winding to face down.
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = ring + static_cast<uint32_t>(i), b = a + 1;
            if (cap)
                m_mesh.indices.insert(m_mesh.indices.end(), {centre, a, b});
            else
                m_mesh.indices.insert(m_mesh.indices.end(), {centre, b, a});
        }
    }
}

// Built from separate triangles, so the sides are flat-shaded: 2 * segments triangles with three
// vertices each.
void MeshBuilder::cone(const Vector3& base, float diameter, float height, int segments) {
    const float r = diameter * 0.5f;
    const Vector3 tip = base + Vector3{0, height, 0};
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * Mathf::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * Mathf::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 p0 = base + Vector3{std::sin(a0) * r, 0, std::cos(a0) * r};
        const Vector3 p1 = base + Vector3{std::sin(a1) * r, 0, std::cos(a1) * r};
        triangle(p0, p1, tip);
        triangle(p0, base, p1);
    }
}

// Rows run from the top pole down, each with segments + 1 vertices to close the texture seam. The
// default 6 rings by 10 segments give 77 vertices and 2 * 10 * (6 - 1) = 100 triangles.
void MeshBuilder::sphere(const Vector3& center, float radius, int rings, int segments) {
    const uint32_t first = static_cast<uint32_t>(m_mesh.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float phi = Mathf::kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * Mathf::kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n{std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)};
            addVertex(center + n * radius, n,
                      {static_cast<float>(s) / static_cast<float>(segments),
                       static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = first + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            const uint32_t b = a + row;
            // The rings at the poles shrink to a point: leave out the triangles that would have no area.
            if (r > 0) m_mesh.indices.insert(m_mesh.indices.end(), {a, b + 1, a + 1});
            if (r + 1 < rings) m_mesh.indices.insert(m_mesh.indices.end(), {a, b, b + 1});
        }
}

void MeshBuilder::plane(const Vector3& c, float sx, float sz) {
    const float hx = sx * 0.5f, hz = sz * 0.5f;
    quad(c + Vector3{-hx, 0, -hz}, c + Vector3{-hx, 0, hz}, c + Vector3{hx, 0, hz}, c + Vector3{hx, 0, -hz},
         {sx / kMetresPerRepeat, sz / kMetresPerRepeat});
}

void MeshBuilder::prism(std::span<const Vector2> poly, float y0, float y1) {
    const size_t n = poly.size();
    if (n < 3) return;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = poly[i], b = poly[(i + 1) % n];
        // A side keeps the default uvScale, so the texture spans it once whatever its size.
        quad({a.x, y0, a.y}, {a.x, y1, a.y}, {b.x, y1, b.y}, {b.x, y0, b.y});
    }
    // Fan caps; the polygons used here are convex.
    for (size_t i = 1; i + 1 < n; ++i) {
        // The top cap takes the corners in reverse to face up, the bottom one in the given order
        // to face down.
        triangle({poly[0].x, y1, poly[0].y}, {poly[i + 1].x, y1, poly[i + 1].y}, {poly[i].x, y1, poly[i].y});
        triangle({poly[0].x, y0, poly[0].y}, {poly[i].x, y0, poly[i].y}, {poly[i + 1].x, y0, poly[i + 1].y});
    }
}

void MeshBuilder::ribbon(const Vector3& c, float width, float length) {
    const float hx = width * 0.5f, hz = length * 0.5f;
    // A road 9 m wide and 10 m long repeats its texture 10 / 9 = 1.11 times. A zero width falls
    // back to one repeat instead of a division by zero.
    const float repeats = width > 0 ? length / width : 1;
    const Vector3 n{0, 1, 0};
    const uint32_t i0 = addVertex(c + Vector3{-hx, 0, -hz}, n, {0, 0});
    const uint32_t i1 = addVertex(c + Vector3{-hx, 0, hz}, n, {0, repeats});
    const uint32_t i2 = addVertex(c + Vector3{hx, 0, hz}, n, {1, repeats});
    const uint32_t i3 = addVertex(c + Vector3{hx, 0, -hz}, n, {1, 0});
    m_mesh.indices.insert(m_mesh.indices.end(), {i0, i1, i2, i0, i2, i3});
}

void MeshBuilder::roadWheel(const Vector3& center, float diameter, float width, float outward,
                            const Color& rim) {
    const Matrix4 saved = m_transform;
    // Turns the cylinder's +Y onto outward * X, so a larger y below means further out.
    const Matrix4 lay = glm::translate(Matrix4(1.0f), center) *
                        glm::rotate(Matrix4(1.0f), -90.0f * outward * Mathf::kDeg2Rad, Vector3{0, 0, 1});
    setTransform(saved * lay * glm::translate(Matrix4(1.0f), Vector3{0, -width / 2, 0}));
    setColor(hex(0x1E1F22));
    cylinder({0, 0, 0}, diameter, width, 14);
    setColor(rim);
    // The rim ends 2 cm beyond the tyre's outer face and the hub 6 cm beyond it, so their end
    // faces do not share a plane.
    cylinder({0, width - 0.02f, 0}, diameter * 0.62f, 0.04f, 10);
    setColor(hex(0x6B7077));
    cylinder({0, width + 0.01f, 0}, diameter * 0.22f, 0.05f, 8);
    // Goes through setTransform so that the normal matrix is restored too. The colour stays the
    // hub's: a caller has to set its own before the next part.
    setTransform(saved);
}

Color hex(uint32_t rgb) {
    // 0x6B7077 gives red 0x6B / 255 = 0.42; bits above the low 24 are ignored.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

Color shade(const Color& c, float k) {
    return {Mathf::clamp01(c.r * k), Mathf::clamp01(c.g * k), Mathf::clamp01(c.b * k), c.a};
}

}  // namespace br
