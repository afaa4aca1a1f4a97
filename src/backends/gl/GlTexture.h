#pragma once

#include "art/Pixmap.h"

namespace br {

/// An RGBA texture on the GPU.
class GlTexture {
  public:
    /// No texture yet (id 0): upload() gives it its picture.
    GlTexture() = default;
    /// Uploads `image`; `repeat` tiles it (surfaces), otherwise it clamps at the edges (UI).
    GlTexture(const Pixmap& image, bool repeat, bool mipmaps);
    /// Uploads raw RGBA rows from the top; with no rows (nullptr) the texture starts undefined.
    GlTexture(int width, int height, const void* rgba, bool repeat, bool mipmaps);
    ~GlTexture();
    /// Uploads the picture, in place of the one it had; as the constructors do.
    void upload(int width, int height, const void* rgba, bool repeat, bool mipmaps);
    void upload(const Pixmap& image, bool repeat, bool mipmaps) {
        upload(image.width, image.height, image.rgba.data(), repeat, mipmaps);
    }
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    void bind(int unit = 0) const;
    /// Forgets the texture without deleting it: its GL context is gone, and with it the texture.
    void abandon() { m_id = 0; }
    unsigned id() const { return m_id; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    /// Whether some texel is (nearly) clear, so that the mesh shader must drop such pixels.
    bool hasCutouts() const { return m_cutouts; }

  private:
    unsigned m_id = 0;
    int m_width = 0, m_height = 0;
    bool m_cutouts = false;
};

}  // namespace br
