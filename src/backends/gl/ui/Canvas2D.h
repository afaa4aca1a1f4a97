#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "backends/gl/GlProgram.h"
#include "platform/core/Math.h"

namespace br {

class GlTexture;

/// Batches 2D quads in framebuffer pixels (origin bottom-left) and draws them in order: tinted,
/// optionally textured, with rounded corners or as outlines. One draw call per run of quads
/// sharing a texture and a program (pictures with square corners need no per-pixel shape).
class Canvas2D {
  public:
    Canvas2D() = default;
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    bool init(std::string& error);
    void begin(int width, int height);
    /// The GL context was lost: forgets the buffers, texture and shader without calling GL;
    /// init() makes them again in the new context.
    void contextLost();
    void end();

    /// A rectangle of half size `half` (pixels) about `centre`, turned `radians` counter-clockwise.
    /// `radius` rounds its corners; `outline` > 0 draws only a border that wide. `texture`
    /// (nullptr: plain colour) is mapped from uv0 at the bottom-left to uv1 at the top-right; the
    /// defaults show a picture stored from its top row upright.
    void rect(const Vector2& centre, const Vector2& half, float radians, const Color& color, float radius = 0,
              float outline = 0, const GlTexture* texture = nullptr, const Vector2& uv0 = {0, 1},
              const Vector2& uv1 = {1, 0});
    /// A quad from four corners (bottom-left, top-left, top-right, bottom-right) with full uvs.
    void quad(const std::array<Vector2, 4>& corners, const Color& color, const GlTexture* texture = nullptr,
              float radius = 0);
    /// A pie slice of a textured rectangle (radial fills), from straight up, clockwise, `fraction` of a turn.
    void pie(const std::array<Vector2, 4>& corners, float fraction, const Color& color,
             const GlTexture* texture);

    int drawCalls() const { return m_drawCalls; }

  private:
    struct Vertex {
        Vector2 position;
        Vector2 uv;
        uint8_t color[4];
        Vector2 local;
        Vector4 shape;
    };
    /// Draws what follows with `texture` (nullptr: white), through the plain program (a picture
    /// with square corners: no shape worked out per pixel) or the shaped one.
    void setTexture(const GlTexture* texture, bool plain);
    void push(const Vector2& p, const Vector2& uv, const Color& c, const Vector2& local,
              const Vector4& shape);
    void flush();

    GlProgram m_program;
    GlProgram m_plainProgram;
    bool m_plain = false;
    unsigned m_vao = 0, m_vbo = 0;
    unsigned m_whiteTexture = 0;
    unsigned m_currentTexture = 0;
    std::vector<Vertex> m_vertices;
    int m_width = 1, m_height = 1;
    int m_drawCalls = 0;
};

}  // namespace br
