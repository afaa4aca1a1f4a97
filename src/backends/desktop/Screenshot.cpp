/*
 * Turns the framebuffer into a picture and moves pictures to and from PNG. Writing checks the
 * target, encodes into memory and then hands the finished bytes to the storage, so a failed
 * encoding never touches the file. Reading and capturing both give four bytes per pixel, and
 * nextPath picks a name that no existing file holds.
 */
#include "backends/desktop/Screenshot.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace br {

Pixmap Screenshot::capture(int width, int height) {
    Pixmap img(width, height);
    std::vector<uint8_t> rows(img.rgba.size());
    // Makes GL write rows with no padding between them, which the stride arithmetic below relies
    // on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the framebuffer bound for reading, so capture before the buffers are swapped: the back
    // buffer's content is undefined afterwards.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; pictures are stored top row first.
    const size_t stride = static_cast<size_t>(width) * 4;
    // With height 3, picture rows 0, 1 and 2 come from GL rows 2, 1 and 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(height - 1 - y) * stride], stride);
    // Blending can leave any alpha in the framebuffer; forcing 255 keeps the saved picture opaque.
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        img.rgba[i] = 255;
    return img;
}

bool Screenshot::writePng(const Pixmap& image, const std::filesystem::path& file, std::string& error,
                          Storage& storage) {
    namespace fs = std::filesystem;
    if (image.empty()) {
        error = "the picture is empty";
        return false;
    }
    if (file.empty() || !file.has_filename()) {
        error = "no file name was given";
        return false;
    }
    // On the machine's files, what stands at the name is looked at first: a folder or a device is
    // never replaced by a picture, and a folder that cannot be made is said as such.
    if (dynamic_cast<FileStorage*>(&storage)) {
        std::error_code ec;
        // A missing file is no failure here: its status is "not found", which passes both checks
        // below.
        const fs::file_status status = fs::status(file, ec);
        if (fs::is_directory(status)) {
            error = file.string() + " is a folder";
            return false;
        }
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            error = file.string() + " is not a regular file";
            return false;
        }
        // A bare name such as "shot.png" has an empty parent path, so the current folder stands in
        // for it.
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        ec.clear();
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot make the folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }

    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4) ||
        png.empty()) {
        error = "the picture could not be encoded as PNG";
        return false;
    }
    if (auto failed = storage.writeAtomically(file, png, ".tmp-")) {
        error = "cannot write " + file.string() + ": " + failed->what + ": " + failed->reason;
        return false;
    }
    return true;
}

Pixmap Screenshot::readPng(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) return {};
    // Four channels were requested from stb, so the data holds w * h * 4 bytes whatever the file
    // stores.
    Pixmap img(w, h);
    std::memcpy(img.rgba.data(), data, img.rgba.size());
    stbi_image_free(data);
    return img;
}

std::filesystem::path Screenshot::nextPath(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path p = folder / (std::string("busride-") + stamp + ".png");
    // A second shot within the same second gets "-2", a third "-3".
    for (int n = 2; std::filesystem::exists(p); ++n)
        p = folder / (std::string("busride-") + stamp + "-" + std::to_string(n) + ".png");
    return p;
}

}  // namespace br
