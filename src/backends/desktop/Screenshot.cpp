#include "backends/desktop/Screenshot.h"

#include <epoxy/gl.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>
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
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; pictures are stored top row first.
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(height - 1 - y) * stride], stride);
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        img.rgba[i] = 255;
    return img;
}

namespace {

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Writes all of `bytes` to `fd`, through short writes and interruptions.
bool writeAll(int fd, const std::vector<unsigned char>& bytes, int& err) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) {
            err = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool Screenshot::writePng(const Pixmap& image, const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    if (image.empty()) {
        error = "the picture is empty";
        return false;
    }
    if (file.empty() || !file.has_filename()) {
        error = "no file name was given";
        return false;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status)) {
        error = file.string() + " is a folder";
        return false;
    }
    // Only a plain file is replaced: renaming over a device or a pipe would swap it for a picture.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = file.string() + " is not a regular file";
        return false;
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    ec.clear();
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + folder.string() + ": " + ec.message();
        return false;
    }

    std::vector<unsigned char> png;
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4) ||
        png.empty()) {
        error = "the picture could not be encoded as PNG";
        return false;
    }

    // A temporary file beside the picture, renamed over it once every byte is on disk: a failed
    // write never leaves a cut-off picture under the name asked for.
    const fs::path temp = folder / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot write " + file.string() + ": " + errnoText(errno);
        return false;
    }
    int err = 0;
    bool ok = writeAll(fd, png, err);
    if (ok && ::fsync(fd) != 0 && errno != EINVAL) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = "cannot write " + file.string() + ": " + errnoText(err);
        return false;
    }
    return true;
}

Pixmap Screenshot::readPng(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) return {};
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
    for (int n = 2; std::filesystem::exists(p); ++n)
        p = folder / (std::string("busride-") + stamp + "-" + std::to_string(n) + ".png");
    return p;
}

}  // namespace br
