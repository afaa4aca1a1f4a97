#pragma once

#include <cstdint>
#include <vector>

#include "art/SkyLook.h"
#include "platform/core/Math.h"

namespace br {

/// The sky as a cube map's six faces of RGBA texels, painted on the CPU so the GPU shades the sky
/// with one lookup per pixel.
class SkyCube {
  public:
    /// Texels across a face: a little under a degree each, finer than the sun's disc.
    static constexpr int kSize = 128;
    /// Face `face` (0..5: +x, -x, +y, -y, +z, -z, oriented as a GL cube map) of `look` with the
    /// sun along `sunDirection` (unit, towards the sun) in `sunColor`: `size` x `size` texels, rows
    /// top to bottom, 4 bytes each, opaque.
    static std::vector<uint8_t> face(const SkyLook& look, int face, const Vector3& sunDirection,
                                     const Vector3& sunColor, int size = kSize);
};

}  // namespace br
