#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace br {

/// An RGBA picture in memory, 8 bits a channel, rows from the top.
struct Pixmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Pixmap() = default;
    Pixmap(int w, int h)
        : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* at(int x, int y) {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
    const uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
    /// Writes a colour (components 0..1) at a pixel.
    void set(int x, int y, const Color& c);
    /// Blends a colour over a pixel by `coverage` (0..1) times the colour's alpha.
    void blend(int x, int y, const Color& c, float coverage);
    Color get(int x, int y) const;
};

/// The next level of a mip chain: half the size on each side (at least 1), each texel the mean
/// of the 2 x 2 texels it covers, every channel averaged on its own as a GPU's mipmap
/// generation does. Rows from the top, `rgba` of `width` x `height` texels.
Pixmap halfSize(int width, int height, const uint8_t* rgba);

}  // namespace br
