#pragma once

#include <filesystem>

#include "platform/core/Storage.h"

namespace br {

/// The game's files in a browser: the assets are the bundle the page fetched (read-only, under
/// kAssetsRoot), the save is the browser's local storage (under kDataRoot), one stored value per
/// file, each written whole in one step, so a tab closed mid-save leaves the old value or the new.
class BrowserStorage final : public Storage {
  public:
    static inline const std::filesystem::path kAssetsRoot = "/assets";
    static inline const std::filesystem::path kDataRoot = "/data";

    ReadStatus read(const std::filesystem::path& file, size_t maxBytes, std::string& bytes,
                    std::string& error) override;
    std::optional<WriteError> writeAtomically(const std::filesystem::path& file, std::string_view bytes,
                                              std::string_view tempSuffix) override;
    int moveIfFree(const std::filesystem::path& from, const std::filesystem::path& to) override;
    /// A stored value is never written through a temporary, so none is ever left behind.
    void removeStartingWith(const std::filesystem::path&, std::string_view) override {}
    std::vector<std::filesystem::path> list(const std::filesystem::path& folder) override;

    /// Where `file` lives: the bundle, the save, or neither; `key` is its path below the root.
    enum class Place { Assets, Data, Nowhere };
    static Place placeOf(const std::filesystem::path& file, std::string& key);
};

}  // namespace br
