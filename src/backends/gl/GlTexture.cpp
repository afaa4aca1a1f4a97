#include "backends/gl/GlTexture.h"

#include "backends/gl/GlApi.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace br {

GlTexture::GlTexture(const Pixmap& image, bool repeat, bool mipmaps)
    : GlTexture(image.width, image.height, image.rgba.data(), repeat, mipmaps) {}

GlTexture::GlTexture(int width, int height, const void* rgba, bool repeat, bool mipmaps) {
    upload(width, height, rgba, repeat, mipmaps);
}

void GlTexture::upload(int width, int height, const void* rgba, bool repeat, bool mipmaps) {
    m_width = width;
    m_height = height;
    m_cutouts = false;
    // Filtering only mixes texels, so no sample is clearer than the clearest texel; the mesh
    // shader drops pixels under 0.05 alpha (12.75 of 255).
    // No pixels (a picture a camera will paint) has no cutouts.
    const auto* bytes = static_cast<const uint8_t*>(rgba);
    for (size_t i = 3;
         bytes && i < static_cast<size_t>(width) * static_cast<size_t>(height) * 4 && !m_cutouts; i += 4)
        m_cutouts = bytes[i] <= 12;
    if (!m_id) glGenTextures(1, &m_id);
    glBindTexture(GL_TEXTURE_2D, m_id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        // The smaller levels are made here rather than by glGenerateMipmap: the same box filter,
        // but a software GPU would first build a shader program to draw them, which costs more
        // time and memory than the halving itself.
        Pixmap level;
        const uint8_t* above = bytes;
        for (int n = 1; width > 1 || height > 1; ++n) {
            // Without pixels (a picture to be drawn into) the levels are only made room for.
            if (above) level = halfSize(width, height, above);
            width = std::max(1, width / 2);
            height = std::max(1, height / 2);
            above = above ? level.rgba.data() : nullptr;
            glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, above);
        }
        // One mip level per sample: trilinear costs twice as much on software GPUs for little gain here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
}

GlTexture::~GlTexture() {
    if (m_id) glDeleteTextures(1, &m_id);
}

void GlTexture::bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, m_id);
}

}  // namespace br
