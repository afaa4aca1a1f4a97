/*
 * Implements Storage over a public map keyed by path text, so a test can seed files, inspect what
 * was written and switch writes off through failWrites. Paths are compared as spelled: two
 * spellings of one location are two entries.
 */
#pragma once

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Storage.h"

namespace br::test {

// A backend's storage with no file system behind it: files are entries of a map, and writes can
// be made to fail.
class MemoryStorage final : public Storage {
  public:
    std::map<std::string, std::string> files;
    bool failWrites = false;

    ReadStatus read(const std::filesystem::path& file, size_t maxBytes, std::string& bytes,
                    std::string& error) override {
        auto it = files.find(file.string());
        if (it == files.end()) return ReadStatus::Missing;
        // A file of exactly maxBytes is still read; a larger one leaves `bytes` untouched.
        if (it->second.size() > maxBytes) {
            error = "is too large";
            return ReadStatus::TooLarge;
        }
        bytes = it->second;
        return ReadStatus::Ok;
    }
    std::optional<WriteError> writeAtomically(const std::filesystem::path& file, std::string_view bytes,
                                              std::string_view) override {
        // Checked before the map changes, so a failed write keeps the file's earlier contents.
        if (failWrites) return WriteError{"cannot write the store", "the quota is used up"};
        files[file.string()] = std::string(bytes);
        return std::nullopt;
    }
    int moveIfFree(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (files.contains(to.string())) return EEXIST;
        files[to.string()] = files[from.string()];
        files.erase(from.string());
        return 0;
    }
    // Nothing to clear: writeAtomically stores under the final name and leaves no temporary
    // entries.
    void removeStartingWith(const std::filesystem::path&, std::string_view) override {}
    std::vector<std::filesystem::path> list(const std::filesystem::path& folder) override {
        std::vector<std::filesystem::path> entries;
        // Lists direct children only: for "/a", "/a/x.txt" is returned but "/a/b/y.txt" is not.
        for (const auto& [name, bytes] : files)
            if (std::filesystem::path(name).parent_path() == folder) entries.emplace_back(name);
        return entries;
    }
};

}  // namespace br::test
