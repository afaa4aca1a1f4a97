#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace br {

class Storage;

/// Persistent map from text keys to 32-bit signed integers, kept in one small text file.
///
/// Writes change memory only; flush() saves them by writing a temporary file beside the real one,
/// syncing it and renaming it over, so a crash or power loss leaves the old or the new file, never
/// a mix. A damaged or unreadable file, or anything but a regular file in its place (a pipe, a
/// device), is moved aside (kept for the player) and the store starts empty.
/// No operation throws; failures are logged with the "SETTINGS:" tag.
///
/// A save that cannot be written (the folder is read-only, the disk is full) keeps the values in
/// memory and is retried by saveIfDue() after a growing delay (kFirstRetrySeconds, doubling up to
/// kMaxRetrySeconds); after a save works again the next change is saved at once. Each cause of
/// failure is logged once, and the save-failure handler hears of the first failure of a run of
/// failures.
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
    /// Loads `file` if present, through `storage` (nullptr: the machine's files). An empty path
    /// gives a memory-only store.
    explicit SettingsStore(std::filesystem::path file, Storage* storage = nullptr);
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

    /// Every key with its value, sorted by key (diagnostics and the state hash).
    const std::map<std::string, int32_t, std::less<>>& values() const { return m_values; }

    /// Writes the file if anything changed since the last save; creates a missing directory.
    /// Returns false (and logs) when the save failed; the changes stay pending for the next call.
    bool flush();
    /// The per-frame save: flush() when something changed, unless an earlier save failed and its
    /// retry time has not come. `realSeconds` is the caller's real clock (seconds since start).
    void saveIfDue(double realSeconds);
    /// Runs with a short reason ("No space left on device") when saving starts failing; once per
    /// run of failures, and at once when set while saves are failing and nobody was told yet.
    void setSaveFailureHandler(std::function<void(const std::string& reason)> handler);
    /// Saves that failed in a row (0 after a save worked).
    int failedSaves() const { return m_failedSaves; }
    /// Real seconds (the saveIfDue() clock) before which no retry is made.
    double retryAt() const { return m_retryAt; }

    /// Delay before the first retry of a failed save, in real seconds; each failure doubles it.
    static constexpr double kFirstRetrySeconds = 1;
    /// Longest delay between retries, in real seconds.
    static constexpr double kMaxRetrySeconds = 60;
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
    void saveFailed(const std::string& what, const std::string& reason);
    void saveWorked();

    std::filesystem::path m_file;
    Storage* m_storage;
    Values m_values;
    bool m_dirty = false;
    /// Set when a damaged file could not be moved aside: saving would destroy it, so nothing is saved.
    bool m_saveBlocked = false;
    int m_failedSaves = 0;
    double m_lastClock = 0;
    double m_retryAt = 0;
    /// What the last logged failure was, so the same cause is not logged again.
    std::string m_loggedCause;
    bool m_playerTold = false;
    std::string m_lastReason;
    std::function<void(const std::string&)> m_failureHandler;
};

}  // namespace br
