#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Math.h"

namespace br::test {

/// A small picture drawn on the CPU: for each pixel, which kind of thing is nearest the eye and
/// how far it is. Triangles come in world space and go through a view-projection matrix (the
/// active camera's), so a test can see what a camera frames without a GPU, the same on every
/// machine. Rows count from the top, as on the screen.
class IdDepthRaster {
  public:
    /// What a pixel shows; 0 is nothing (the sky).
    using Id = uint8_t;
    static constexpr Id kNothing = 0;

    IdDepthRaster(int width, int height, const Matrix4& viewProjection)
        : m_width(width),
          m_height(height),
          m_viewProjection(viewProjection),
          m_depth(static_cast<size_t>(width * height), std::numeric_limits<float>::infinity()),
          m_id(static_cast<size_t>(width * height), kNothing) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    Id at(int x, int row) const { return m_id[static_cast<size_t>(row * m_width + x)]; }

    /// Draws a world-space triangle as `id`, nearest wins. Parts behind the eye are cut off.
    void triangle(const Vector3& a, const Vector3& b, const Vector3& c, Id id) {
        std::array<Vector4, 3> in{m_viewProjection * Vector4(a, 1), m_viewProjection * Vector4(b, 1),
                                  m_viewProjection * Vector4(c, 1)};
        // Cut against a plane just ahead of the eye (w is the distance ahead), leaving 3 or 4 corners.
        constexpr float kNear = 0.05f;
        std::vector<Vector4> poly;
        for (size_t i = 0; i < 3; ++i) {
            const Vector4& p = in[i];
            const Vector4& q = in[(i + 1) % 3];
            if (p.w >= kNear) poly.push_back(p);
            if ((p.w >= kNear) != (q.w >= kNear)) poly.push_back(p + (q - p) * ((kNear - p.w) / (q.w - p.w)));
        }
        for (size_t i = 1; i + 1 < poly.size(); ++i)
            fill(poly[0], poly[i], poly[i + 1], id);
    }

    /// Draws a box (centre and full size in `local`'s space) as `id`.
    void box(const Matrix4& local, const Vector3& centre, const Vector3& size, Id id) {
        std::array<Vector3, 8> v;
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner =
                centre + size * 0.5f * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            v[static_cast<size_t>(i)] = Vector3(local * Vector4(corner, 1));
        }
        static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (const auto& f : kFaces) {
            triangle(v[f[0]], v[f[1]], v[f[2]], id);
            triangle(v[f[0]], v[f[2]], v[f[3]], id);
        }
    }

    /// Pixels showing `id`.
    int count(Id id) const { return static_cast<int>(std::count(m_id.begin(), m_id.end(), id)); }
    /// Pixels showing `id` in rows above `row` (not counting it).
    int countAbove(Id id, int row) const {
        return static_cast<int>(
            std::count(m_id.begin(), m_id.begin() + std::clamp(row, 0, m_height) * m_width, id));
    }
    /// The first and last rows showing `id`, or {-1, -1} when none does.
    std::array<int, 2> rows(Id id) const {
        int first = -1, last = -1;
        for (int row = 0; row < m_height; ++row)
            for (int x = 0; x < m_width; ++x)
                if (at(x, row) == id) {
                    if (first < 0) first = row;
                    last = row;
                    break;
                }
        return {first, last};
    }

  private:
    void fill(const Vector4& a, const Vector4& b, const Vector4& c, Id id) {
        // To pixels: x right, row down; depth as the distance ahead of the eye.
        auto toScreen = [&](const Vector4& p) {
            return Vector3((p.x / p.w + 1) * 0.5f * static_cast<float>(m_width),
                           (1 - p.y / p.w) * 0.5f * static_cast<float>(m_height), p.w);
        };
        const Vector3 p0 = toScreen(a), p1 = toScreen(b), p2 = toScreen(c);
        auto edge = [](const Vector3& u, const Vector3& v, float x, float y) {
            return (v.x - u.x) * (y - u.y) - (v.y - u.y) * (x - u.x);
        };
        const float area = edge(p0, p1, p2.x, p2.y);
        if (std::abs(area) < 1e-9f) return;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
        const int x1 = std::min(m_width - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
        const int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float w0 = edge(p1, p2, px, py) / area, w1 = edge(p2, p0, px, py) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // Perspective-correct distance: 1/w is linear across the screen.
                const float depth = 1 / (w0 / p0.z + w1 / p1.z + w2 / p2.z);
                const size_t i = static_cast<size_t>(y * m_width + x);
                if (depth >= m_depth[i]) continue;
                m_depth[i] = depth;
                m_id[i] = id;
            }
    }

    int m_width, m_height;
    Matrix4 m_viewProjection;
    std::vector<float> m_depth;
    std::vector<Id> m_id;
};

}  // namespace br::test
