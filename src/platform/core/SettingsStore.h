#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace br {

/// Persistent map from text keys to 32-bit signed integers, kept in one small text file.
///
/// Writes change memory only; flush() saves them by writing a temporary file beside the real one,
/// syncing it and renaming it over, so a crash or power loss leaves the old or the new file, never
/// a mix. A damaged or unreadable file is moved aside (kept for the player) and the store starts empty.
/// No operation throws; failures are logged with the "SETTINGS:" tag.
///
/// File layout (printable ASCII, one item per line):
///   busride-settings 1      header: format name and version
///   <key>=<value>           one line per key, sorted by key, value in decimal
///   end <count>             number of key lines, so a cut-off file is detected
/// Keys may hold any bytes and read back unchanged: '\' and '=' are written as "\\" and "\=", newline,
/// carriage return and tab as "\n", "\r", "\t", other bytes outside printable ASCII as "\xHH", and
/// the rest (spaces included) as they are. Only the empty key is refused.
class SettingsStore {
  public:
    /// Loads `file` if present. An empty path gives a memory-only store.
    explicit SettingsStore(std::filesystem::path file);
    /// A store with no file: values live in memory only and flush() writes nothing. For tests.
    static SettingsStore memoryOnly();
    /// Saves pending changes (see flush()).
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Value under `key`, or `defaultValue` when the key is absent.
    int32_t getInt(std::string_view key, int32_t defaultValue = 0) const;
    /// Stores `value` under `key` (in memory until flush()). Returns false and logs an error for a
    /// refused key (the empty key).
    bool setInt(std::string_view key, int32_t value);

    /// Writes the file if anything changed since the last save; creates a missing directory.
    /// Returns false (and logs) when the save failed; the changes stay pending for the next call.
    bool flush();
    /// True while changes are waiting for flush().
    bool dirty() const { return m_dirty; }
    /// The file this store saves to; empty for a memory-only store.
    const std::filesystem::path& file() const { return m_file; }

    /// The values of a store, by key.
    using Values = std::map<std::string, int32_t, std::less<>>;
    /// Reads the text of a settings file (the layout above) into `out`. Returns what is wrong and on
    /// which line, or nothing when the whole text is a sound file (after an error, discard `out`).
    static std::optional<std::string> parseFileText(std::string_view text, Values& out);
    /// The text of a settings file holding `values`, as flush() writes it.
    static std::string fileText(const Values& values);

    /// Suffix of a damaged file moved aside; a number follows ("settings.txt.damaged-1", "-2", ...).
    static constexpr std::string_view kSetAsideSuffix = ".damaged-";
    /// Suffix of the temporary file written during a save; random letters follow.
    static constexpr std::string_view kTempSuffix = ".tmp-";

  private:
    void load();

    std::filesystem::path m_file;
    Values m_values;
    bool m_dirty = false;
    /// Set when a damaged file could not be moved aside: saving would destroy it, so nothing is saved.
    bool m_saveBlocked = false;
};

}  // namespace br
