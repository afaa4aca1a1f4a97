#pragma once

#include <filesystem>
#include <string>

#include "art/Pixmap.h"
#include "platform/core/Storage.h"

namespace br {

/// Saves what is on screen as PNG pictures.
class Screenshot {
  public:
    /// Reads the current framebuffer (`width` x `height` pixels) into a picture, top row first.
    static Pixmap capture(int width, int height);
    /// Writes a picture as PNG through `storage`, making its folder. The bytes replace `file` at
    /// once (Storage::writeAtomically), so a failure (a folder in the way, a full disk) leaves any
    /// older picture as it was. False with the reason in `error` on failure.
    static bool writePng(const Pixmap& image, const std::filesystem::path& file, std::string& error,
                         Storage& storage = FileStorage::machine());
    /// Reads a PNG back (tests of the pictures); an empty picture when it cannot be read.
    static Pixmap readPng(const std::filesystem::path& file);
    /// A fresh file name for a screenshot taken in play, in `folder`.
    static std::filesystem::path nextPath(const std::filesystem::path& folder);
};

}  // namespace br
