#pragma once

#include <filesystem>
#include <string>

#include "art/Pixmap.h"

namespace br {

/// Saves what is on screen as PNG pictures.
class Screenshot {
  public:
    /// Reads the current framebuffer (`width` x `height` pixels) into a picture, top row first.
    static Pixmap capture(int width, int height);
    /// Writes a picture as PNG, making its folder. The bytes go to a temporary file beside it that
    /// is renamed over `file` once all are written and synced, so a failure (a folder in the way, a
    /// full disk) leaves any older picture as it was. False with the reason in `error` on failure.
    static bool writePng(const Pixmap& image, const std::filesystem::path& file, std::string& error);
    /// Reads a PNG back (tests of the pictures); an empty picture when it cannot be read.
    static Pixmap readPng(const std::filesystem::path& file);
    /// A fresh file name for a screenshot taken in play, in `folder`.
    static std::filesystem::path nextPath(const std::filesystem::path& folder);
};

}  // namespace br
