#pragma once

#include "art/Pixmap.h"

namespace br {

/// An RGBA texture on the GPU.
class GlTexture {
  public:
    /// Uploads `image`; `repeat` tiles it (surfaces), otherwise it clamps at the edges (UI).
    GlTexture(const Pixmap& image, bool repeat, bool mipmaps);
    /// Uploads raw RGBA rows from the top.
    GlTexture(int width, int height, const void* rgba, bool repeat, bool mipmaps);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    void bind(int unit = 0) const;
    unsigned id() const { return m_id; }
    int width() const { return m_width; }
    int height() const { return m_height; }

  private:
    unsigned m_id = 0;
    int m_width = 0, m_height = 0;
};

}  // namespace br
