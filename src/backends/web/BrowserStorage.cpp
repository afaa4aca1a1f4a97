/*
 * Turns file paths into keys of the page's two stores and moves bytes across the module's imports.
 * Each operation that takes a path to work on resolves it through placeOf(), which picks the
 * bundle or the save; a path below neither root reads as missing, is refused for writing and lists
 * as empty. The read imports take no capacity, so the size is asked first and the buffer made to
 * fit.
 */
#include "backends/web/BrowserStorage.h"

#include <algorithm>
#include <cerrno>

#include "backends/web/WebAbi.h"

namespace br {

namespace {

int32_t length(const std::string& s) {
    return static_cast<int32_t>(s.size());
}

// `file` below `root` as a '/'-separated relative path, or nothing when it is not below it.
bool below(const std::filesystem::path& root, const std::filesystem::path& file, std::string& key) {
    // Normalising folds ".." away before the comparison: "/data/../x" becomes "/x", which relative
    // to "/data" is "../x" and so is refused.
    const std::filesystem::path normal = file.lexically_normal();
    const std::filesystem::path rel = normal.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return false;
    key = rel.generic_string();
    // "." is the root itself, which names no file and so has no key.
    return key != ".";
}

}  // namespace

BrowserStorage::Place BrowserStorage::placeOf(const std::filesystem::path& file, std::string& key) {
    if (below(kAssetsRoot, file, key)) return Place::Assets;
    if (below(kDataRoot, file, key)) return Place::Data;
    return Place::Nowhere;
}

Storage::ReadStatus BrowserStorage::read(const std::filesystem::path& file, size_t maxBytes, std::string& bytes,
                                         std::string& error) {
    std::string key;
    const Place place = placeOf(file, key);
    if (place == Place::Nowhere) return ReadStatus::Missing;
    const int32_t size = place == Place::Assets ? br_asset_size(key.data(), length(key))
                                                : br_store_size(key.data(), length(key));
    if (size < 0) return ReadStatus::Missing;
    // Checked before the buffer is allocated, so an oversized value costs no memory.
    if (static_cast<size_t>(size) > maxBytes) {
        error = std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
        return ReadStatus::TooLarge;
    }
    bytes.assign(static_cast<size_t>(size), '\0');
    auto* dst = reinterpret_cast<uint8_t*>(bytes.data());
    const int32_t got = place == Place::Assets ? br_asset_read(key.data(), length(key), dst)
                                               : br_store_read(key.data(), length(key), dst);
    // A short or failed copy leaves zeros in the buffer, so it is emptied rather than handed on
    // half filled.
    if (got != size) {
        error = "the browser gave " + std::to_string(got) + " of its " + std::to_string(size) + " bytes";
        bytes.clear();
        return ReadStatus::Failed;
    }
    return ReadStatus::Ok;
}

std::optional<Storage::WriteError> BrowserStorage::writeAtomically(const std::filesystem::path& file,
                                                                   std::string_view bytes, std::string_view) {
    std::string key;
    if (placeOf(file, key) != Place::Data)
        return WriteError{"write " + file.generic_string(), "only the save can be written in a browser"};
    const int32_t code = br_store_write(key.data(), length(key), reinterpret_cast<const uint8_t*>(bytes.data()),
                                        static_cast<int32_t>(bytes.size()));
    if (code == 0) return std::nullopt;
    char reason[256];
    const int32_t n = br_store_error(reason, sizeof reason);
    // The length comes from the page, so it is clamped to 0..256 before the text is built from the
    // buffer.
    return WriteError{code == 1 ? "store (quota)" : "store",
                      std::string(reason, static_cast<size_t>(std::clamp<int32_t>(n, 0, sizeof reason)))};
}

// Copies the value and then removes the old key, in that order, so a failed write leaves the
// source in place. Returns 0 or an errno value; a source that cannot be read, even for being over
// 64 MiB, comes back as ENOENT.
int BrowserStorage::moveIfFree(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::string fromKey, toKey;
    if (placeOf(from, fromKey) != Place::Data || placeOf(to, toKey) != Place::Data) return EROFS;
    if (br_store_size(toKey.data(), length(toKey)) >= 0) return EEXIST;
    std::string bytes, error;
    if (read(from, 64u << 20, bytes, error) != ReadStatus::Ok) return ENOENT;
    if (br_store_write(toKey.data(), length(toKey), reinterpret_cast<const uint8_t*>(bytes.data()),
                       static_cast<int32_t>(bytes.size())) != 0)
        return ENOSPC;
    br_store_remove(fromKey.data(), length(fromKey));
    return 0;
}

// Lists bundle folders only. The root needs its own test because placeOf() refuses a root as a
// file.
std::vector<std::filesystem::path> BrowserStorage::list(const std::filesystem::path& folder) {
    std::string key;
    // The assets root itself is listed as the bundle's top folder.
    if (folder.lexically_normal() == kAssetsRoot) key.clear();
    else if (placeOf(folder, key) != Place::Assets) return {};
    std::string names(4096, '\0');
    int32_t need = br_asset_list(key.data(), length(key), names.data(), length(names));
    // A list of 10000 bytes does not fit the first 4096, so the buffer grows to 10000 and the page
    // is asked again.
    if (need > length(names)) {
        names.assign(static_cast<size_t>(need), '\0');
        need = br_asset_list(key.data(), length(key), names.data(), length(names));
    }
    names.resize(static_cast<size_t>(std::clamp<int32_t>(need, 0, length(names))));
    std::vector<std::filesystem::path> paths;
    size_t start = 0;
    while (start < names.size()) {
        size_t end = names.find('\n', start);
        if (end == std::string::npos) end = names.size();
        // Empty names are skipped, so a trailing newline adds no entry equal to the folder itself.
        if (end > start) paths.push_back(folder / names.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

}  // namespace br
