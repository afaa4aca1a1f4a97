/*
 * Turns rectangles, quads and pie slices into triangles on the CPU and sends them to GL in batches
 * through one vertex buffer. Shapes are appended to m_vertices by push; a change of texture or
 * program flushes what is pending first, so shapes reach the screen in call order. init must
 * succeed before begin, and shapes belong between begin and end. The current program is bound just
 * at begin and when it changes, so other GL code must not bind its own program in between.
 */
#include "backends/gl/ui/Canvas2D.h"

#include "backends/gl/GlApi.h"

#include <cmath>
#include <cstddef>

#include "backends/gl/GlTexture.h"
#include "backends/gl/ShaderSources.h"

namespace br {

namespace {
uint8_t byteOf(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::clamp01(v) * 255.0f));
}
}  // namespace

// Needs the GL context current, unless contextLost has zeroed the names, in which case nothing is
// deleted.
Canvas2D::~Canvas2D() {
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_whiteTexture) glDeleteTextures(1, &m_whiteTexture);
}

bool Canvas2D::init(std::string& error) {
    if (!m_program.build(ShaderSources::kUiVertex, ShaderSources::kUiFragment, error)) return false;
    if (!m_plainProgram.build(ShaderSources::withDefine(ShaderSources::kUiVertex, "PLAIN"),
                              ShaderSources::withDefine(ShaderSources::kUiFragment, "PLAIN"), error))
        return false;
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    // Each pointer call records the buffer bound at that moment, so m_vbo is bound first. Indices
    // 0 to 4 must agree with the inputs of the vertex shader.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE makes the bytes 0..255 arrive in the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, shape)));
    glBindVertexArray(0);
    // Bound for shapes without a texture, so plain colours need no program of their own.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter wants mipmaps; with this single level the texture would count
    // as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void Canvas2D::contextLost() {
    m_program.abandon();
    m_plainProgram.abandon();
    // Zero names keep the destructor from deleting objects of the new context that happen to reuse
    // the old numbers.
    m_vao = m_vbo = m_whiteTexture = 0;
    m_vertices.clear();
}

void Canvas2D::begin(int width, int height) {
    m_width = width;
    m_height = height;
    m_drawCalls = 0;
    m_vertices.clear();
    m_currentTexture = m_whiteTexture;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that the target's alpha builds up properly: 0.5 drawn
    // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms belong to a program, so both are given them. The shaped program comes last and
    // stays bound, which is the state m_plain = false records below.
    for (GlProgram* program : {&m_plainProgram, &m_program}) {
        program->use();
        glUniform2f(program->uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
        glUniform1i(program->uniform("uTexture"), 0);
    }
    m_plain = false;
}

// Draws the last batch. Depth testing comes back on here, while face culling, turned off in begin,
// stays off.
void Canvas2D::end() {
    flush();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void Canvas2D::setTexture(const GlTexture* texture, bool plain) {
    const unsigned id = texture ? texture->id() : m_whiteTexture;
    if (id == m_currentTexture && plain == m_plain) return;
    // The waiting vertices were meant for the old texture and program, so they go out before
    // either changes.
    flush();
    m_currentTexture = id;
    if (plain != m_plain) {
        m_plain = plain;
        (plain ? m_plainProgram : m_program).use();
    }
}

void Canvas2D::push(const Vector2& p, const Vector2& uv, const Color& c, const Vector2& local,
                    const Vector4& shape) {
    Vertex v{p, uv, {byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a)}, local, shape};
    m_vertices.push_back(v);
}

void Canvas2D::rect(const Vector2& centre, const Vector2& half, float radians, const Color& color,
                    float radius, float outline, const GlTexture* texture, const Vector2& uv0,
                    const Vector2& uv1) {
    // The size test also guards the division by half below. An alpha this small would round to a
    // zero byte anyway, and returning here leaves the current batch unbroken.
    if (color.a <= 0.001f || half.x <= 0 || half.y <= 0) return;
    // A picture with square corners brings its own edge; only shapes need working out per pixel.
    const bool plain = texture && radius <= 0 && outline <= 0;
    setTexture(texture, plain);
    const float c = std::cos(radians), s = std::sin(radians);
    // One pixel of margin so the rounded edge is anti-aliased inside the quad.
    const Vector2 h = plain ? half : half + Vector2{1, 1};
    // The radius is capped at the shorter half side: a half size of 40 by 10 with radius 99 gets
    // radius 10, a capsule.
    const Vector4 shape{half.x, half.y, std::min(radius, std::min(half.x, half.y)), outline};
    const Vector2 locals[4] = {{-h.x, -h.y}, {-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}};
    Vector2 pts[4], uvs[4];
    for (int i = 0; i < 4; ++i) {
        const Vector2 l = locals[i];
        pts[i] = centre + Vector2{l.x * c - l.y * s, l.x * s + l.y * c};
        // The uvs are measured against the true half size, so the margin runs past the picture
        // instead of stretching it: with half 10 and h 11, the right edge has t.x = 1.05.
        const Vector2 t = (l / half) * 0.5f + Vector2{0.5f, 0.5f};
        uvs[i] = {uv0.x + (uv1.x - uv0.x) * t.x, uv0.y + (uv1.y - uv0.y) * t.y};
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2; there is no index buffer, so
    // those corners are pushed twice.
    for (int k : {0, 1, 2, 0, 2, 3})
        push(pts[k], uvs[k], color, locals[k], shape);
}

// Keeps just the centre, the side lengths and the direction of the bottom edge, so the corners
// must form a turned rectangle; a skewed one would be drawn straightened.
void Canvas2D::quad(const std::array<Vector2, 4>& p, const Color& color, const GlTexture* texture,
                    float radius) {
    const Vector2 centre = (p[0] + p[2]) * 0.5f;
    const Vector2 up = p[1] - p[0], across = p[3] - p[0];
    const Vector2 half{glm::length(across) * 0.5f, glm::length(up) * 0.5f};
    const float angle = std::atan2(across.y, across.x);
    rect(centre, half, angle, color, radius, 0, texture);
}

void Canvas2D::pie(const std::array<Vector2, 4>& p, float fraction, const Color& color,
                   const GlTexture* texture) {
    fraction = Mathf::clamp01(fraction);
    if (fraction <= 0 || color.a <= 0.001f) return;
    setTexture(texture, false);
    const Vector2 centre = (p[0] + p[2]) * 0.5f;
    const Vector2 right = (p[3] - p[0]) * 0.5f, up = (p[1] - p[0]) * 0.5f;
    // With this huge half size and local at 0, each pixel counts as deep inside the shape, so no
    // edge is softened.
    const Vector4 shape{1e6f, 1e6f, 0, 0};
    // A full turn takes 48 steps of 7.5 degrees, so every sixth step falls exactly on a corner; a
    // quarter turn takes 12.
    const int steps = std::max(2, static_cast<int>(48 * fraction));
    auto at = [&](float t) {
        // Clockwise from the top, on the ellipse through the rectangle's edges (clamped to the square).
        const float a = t * 2 * Mathf::kPi;
        Vector2 d{std::sin(a), std::cos(a)};
        const float m = std::max(std::abs(d.x), std::abs(d.y));
        // Dividing by the larger part pushes the circle out to the square: at 45 degrees (0.71,
        // 0.71) becomes (1, 1), the top-right corner.
        d /= m;
        return std::pair{centre + right * d.x + up * d.y, Vector2{0.5f + 0.5f * d.x, 0.5f - 0.5f * d.y}};
    };
    for (int i = 0; i < steps; ++i) {
        const auto [a, ua] = at(fraction * static_cast<float>(i) / static_cast<float>(steps));
        const auto [b, ub] = at(fraction * static_cast<float>(i + 1) / static_cast<float>(steps));
        push(centre, {0.5f, 0.5f}, color, {0, 0}, shape);
        push(a, ua, color, {0, 0}, shape);
        push(b, ub, color, {0, 0}, shape);
    }
}

// An empty batch returns at once, so a texture change before the first shape costs no draw call.
// glBufferData gives the buffer new contents each time, and earlier draws still see their own.
void Canvas2D::flush() {
    if (m_vertices.empty()) return;
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)),
                 m_vertices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_currentTexture);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size()));
    ++m_drawCalls;
    m_vertices.clear();
}

}  // namespace br
