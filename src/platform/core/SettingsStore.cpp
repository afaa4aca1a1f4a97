/*
 * Keeps named integers in memory and saves them as text: a header, one key=value line per setting
 * in key order, and an end line with the count. Loading clears leftover temporary files, parses
 * strictly and moves a damaged file aside; if that fails, saving is blocked so the file is not
 * overwritten. setInt() only marks the store dirty, and flush() writes everything at once.
 * saveIfDue() has to be called regularly, since it supplies the clock for retries, whose delay
 * doubles with each failure up to a limit.
 */
#include "platform/core/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/Storage.h"

namespace br {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int32_t, std::less<>>;

constexpr std::string_view kHeader = "busride-settings 1";
// The part of the header before the version number, so a file in another version gets a different
// message from one that is no settings file.
constexpr std::string_view kFormatName = "busride-settings ";
constexpr std::string_view kEndPrefix = "end ";
/// Far above anything the game writes; a bigger file is junk, not settings.
constexpr size_t kMaxFileBytes = 16u * 1024u * 1024u;
/// Set-aside names tried before giving up ("-1" ... "-kMaxSetAside").
constexpr int kMaxSetAside = 9999;

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// The high four bits give the first digit: 195 is 12 * 16 + 3, so it becomes "C3".
std::string hexByte(unsigned char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[c >> 4], kDigits[c & 0xF]};
}

// The result is printable ASCII with no bare '=' and no line break, so each setting stays on one
// line and parse() accepts its bytes. The key "a=b" becomes "a\=b", and a UTF-8 "é" becomes
// "\xC3\xA9".
std::string escapeKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char ch : key) {
        // Where char is signed, bytes above 0x7F would be negative and fail the range test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '=':
                out += "\\=";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c > 0x7E) {
                    out += "\\x";
                    out += hexByte(c);
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/// Splits "key=value" at the first unescaped '=' and unescapes the key. Returns an error text or nothing.
std::optional<std::string> splitKeyLine(std::string_view line, std::string& key, std::string_view& value) {
    key.clear();
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '=') {
            // The value is a view into the line, so the file text must outlive it. A second '='
            // stays in the value: "a=1=2" yields "1=2", which parse() rejects as a number.
            value = line.substr(i + 1);
            if (key.empty()) return "empty key";
            return std::nullopt;
        }
        if (c != '\\') {
            key += c;
            continue;
        }
        if (++i >= line.size()) return "backslash at the end of the line";
        switch (line[i]) {
            case '\\':
                key += '\\';
                break;
            case '=':
                key += '=';
                break;
            case 'n':
                key += '\n';
                break;
            case 'r':
                key += '\r';
                break;
            case 't':
                key += '\t';
                break;
            case 'x': {
                const int hi = i + 1 < line.size() ? hexValue(line[i + 1]) : -1;
                const int lo = i + 2 < line.size() ? hexValue(line[i + 2]) : -1;
                if (hi < 0 || lo < 0) return "\"\\x\" not followed by two hex digits";
                // For "\x41" this is 4 * 16 + 1 = 65, the letter A. The step of two ends on the
                // last digit, and the loop's own increment moves past it.
                key += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                return std::string("unknown escape \"\\") + line[i] + "\"";
        }
    }
    return "expected key=value";
}

/// The count of an "end <count>" line, or nothing when the line is not one.
std::optional<size_t> endLineCount(std::string_view line) {
    if (!line.starts_with(kEndPrefix)) return std::nullopt;
    const std::string_view digits = line.substr(kEndPrefix.size());
    size_t count = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    // The digits must reach the end of the line. That keeps a setting named "end 3", saved as "end
    // 3=7", from being taken for the end line.
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    return count;
}

/// Parses a whole file into `out`. Returns an error text (what is wrong and where) or nothing.
std::optional<std::string> parse(std::string_view text, Values& out) {
    // `out` must come in empty, because the end line's count is compared with its size. After an
    // error it may hold the keys read so far, which the caller has to drop.
    if (text.empty()) return "the file is empty";
    size_t lineNo = 1;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            ++lineNo;
        } else if (c < 0x20 || c > 0x7E) {
            return "line " + std::to_string(lineNo) + ": unexpected byte 0x" + hexByte(c);
        }
    }
    // This also guarantees that the search for a line break in the loop below always finds one.
    if (text.back() != '\n') return "the last line is cut off (truncated file)";

    std::optional<size_t> declaredCount;
    lineNo = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (lineNo == 1) {
            if (line == kHeader) continue;
            if (line.starts_with(kFormatName))
                return where + "unsupported format version \"" +
                       std::string(line.substr(kFormatName.size())) + "\"";
            return where + "expected the header \"" + std::string(kHeader) + "\"";
        }
        if (declaredCount) return where + "text after the end line";
        if (const auto count = endLineCount(line)) {
            declaredCount = count;
            continue;
        }

        std::string key;
        std::string_view valueText;
        if (auto error = splitKeyLine(line, key, valueText)) return where + *error;
        int32_t value = 0;
        const auto [ptr, ec] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
        // Tested first because an overflow such as 2147483648 is made of valid digits and deserves
        // its own message.
        if (ec == std::errc::result_out_of_range)
            return where + "value " + std::string(valueText) + " is out of the 32-bit range";
        if (valueText.empty() || ec != std::errc() || ptr != valueText.data() + valueText.size())
            return where + "value \"" + std::string(valueText) + "\" is not a whole number";
        // emplace() leaves an existing entry alone, so a repeated key makes the file invalid
        // instead of one value quietly winning.
        if (!out.emplace(std::move(key), value).second) return where + "key repeated";
    }
    if (!declaredCount) return "no end line (truncated file)";
    // Catches whole lines lost from the middle, which leave each remaining line valid.
    if (*declaredCount != out.size())
        return "the end line counts " + std::to_string(*declaredCount) + " keys but the file holds " +
               std::to_string(out.size());
    return std::nullopt;
}

// With a = 1 and b = -2 the lines after the header are "a=1", "b=-2" and "end 2"; an empty store
// still gets "end 0".
std::string serialize(const Values& values) {
    std::string text;
    text += kHeader;
    text += '\n';
    for (const auto& [key, value] : values) {
        text += escapeKey(key);
        text += '=';
        text += std::to_string(value);
        text += '\n';
    }
    text += kEndPrefix;
    text += std::to_string(values.size());
    text += '\n';
    return text;
}

/// Moves a damaged file to the first free "<file>.damaged-N". Returns the new name, or nothing
/// with `error` set.
std::optional<fs::path> setAside(Storage& storage, const fs::path& file, std::string& error) {
    for (int n = 1; n <= kMaxSetAside; ++n) {
        fs::path aside = file;
        aside += SettingsStore::kSetAsideSuffix;
        aside += std::to_string(n);
        const int err = storage.moveIfFree(file, aside);
        if (err == 0) return aside;
        // Only a taken name is worth another number; with any other error the search stops and
        // reports it.
        if (err != EEXIST) {
            error = errnoText(err);
            return std::nullopt;
        }
    }
    error = "every name up to " + std::string(SettingsStore::kSetAsideSuffix) + std::to_string(kMaxSetAside) +
            " is taken";
    return std::nullopt;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, Storage* storage)
    : m_file(std::move(file)), m_storage(storage ? storage : &FileStorage::machine()) {
    // An empty path means a store in memory only: nothing is loaded, and flush() just clears the
    // dirty state.
    if (m_file.empty()) return;
    runGuarded([&] { load(); },
               [&](const std::string& error) {
                   m_values.clear();
                   Log::error("SETTINGS: could not load " + m_file.string() + ": " + error +
                              "; starting from defaults");
               });
}

SettingsStore SettingsStore::memoryOnly() {
    return SettingsStore(std::filesystem::path());
}

SettingsStore::~SettingsStore() {
    // A last attempt that ignores the retry delay; if it fails, the unsaved changes are lost with
    // the object.
    flush();
}

void SettingsStore::load() {
    // Temporary files left by a save that was cut short (a crash between write and rename).
    m_storage->removeStartingWith(m_file, m_file.filename().string() + std::string(kTempSuffix));
    std::string text;
    std::string error;
    const Storage::ReadStatus status = m_storage->read(m_file, kMaxFileBytes, text, error);
    // No file yet is a normal start, so nothing is logged and callers get their own defaults.
    if (status == Storage::ReadStatus::Missing) return;
    if (status == Storage::ReadStatus::Ok) {
        if (auto parseError = parse(text, m_values)) error = *parseError;
        if (error.empty()) return;
        // parse() may have stored some keys before it hit the error, and a half-read file must not
        // mix with defaults.
        m_values.clear();
    }

    std::string asideError;
    // Reached after a failed read as well as a failed parse; `error` holds the reason in the parse
    // case from parse() and otherwise from the storage.
    if (auto aside = setAside(*m_storage, m_file, asideError)) {
        Log::warning("SETTINGS: " + m_file.string() + " is damaged (" + error + "); kept as " +
                     aside->string() + "; starting from defaults");
        return;
    }
    // From here on flush() returns false without trying, so later changes last only as long as
    // this object.
    m_saveBlocked = true;
    Log::error("SETTINGS: " + m_file.string() + " is damaged (" + error + ") and could not be set aside (" +
               asideError + "); starting from defaults and saving nothing, so the file is kept");
}

std::optional<std::string> SettingsStore::parseFileText(std::string_view text, Values& out) {
    return parse(text, out);
}

std::string SettingsStore::fileText(const Values& values) {
    return serialize(values);
}

int32_t SettingsStore::getInt(std::string_view key, int32_t defaultValue) const {
    const auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

bool SettingsStore::setInt(std::string_view key, int32_t value) {
    if (key.empty()) {
        Log::error("SETTINGS: refused to store a value under an empty key");
        return false;
    }
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), value);
    } else if (it->second == value) {
        // An unchanged value does not mark the store dirty, so setting it repeatedly causes no
        // writes.
        return true;
    } else {
        it->second = value;
    }
    m_dirty = true;
    m_unsaved.emplace(key);
    return true;
}

bool SettingsStore::flush() {
    if (!m_dirty) return true;
    if (m_file.empty()) {
        m_dirty = false;
        m_unsaved.clear();
        return true;
    }
    if (m_saveBlocked) return false;
    // Kept apart from runGuarded()'s result, because the size and write failures below return
    // normally after reporting themselves.
    bool saved = false;
    const bool finished = runGuarded(
        [&] {
            const std::string text = serialize(m_values);
            // load() passes the same limit to its read, so a text above it is not written.
            if (text.size() > kMaxFileBytes) {
                saveFailed(std::to_string(m_values.size()) + " keys exceed the size limit of the file",
                           "too many settings");
                return;
            }
            if (auto error = m_storage->writeAtomically(m_file, text, kTempSuffix)) {
                saveFailed(error->what, error->reason);
                return;
            }
            saved = true;
        },
        [&](const std::string& error) { saveFailed("unexpected error", error); });
    if (!finished || !saved) return false;
    // Cleared only after a successful write; after a failure the store stays dirty and saveIfDue()
    // tries again.
    m_dirty = false;
    m_unsaved.clear();
    saveWorked();
    return true;
}

void SettingsStore::saveIfDue(double realSeconds) {
    // Noted even when nothing is dirty, because a later failure in a direct flush() counts its
    // delay from this time.
    m_lastClock = realSeconds;
    if (!m_dirty) return;
    if (m_failedSaves > 0 && realSeconds < m_retryAt) return;
    flush();
}

void SettingsStore::setSaveFailureHandler(std::function<void(const std::string& reason)> handler) {
    m_failureHandler = std::move(handler);
    // A handler set after saving began to fail is told at once, unless the current run of failures
    // was already reported.
    if (m_failedSaves > 0 && !m_playerTold && m_failureHandler) {
        m_playerTold = true;
        m_failureHandler(m_lastReason);
    }
}

void SettingsStore::saveFailed(const std::string& what, const std::string& reason) {
    ++m_failedSaves;
    // The first failure waits kFirstRetrySeconds, the second twice and the third four times that,
    // until kMaxRetrySeconds caps it.
    const double delay = std::min(kMaxRetrySeconds, kFirstRetrySeconds * std::pow(2.0, m_failedSaves - 1));
    m_retryAt = m_lastClock + delay;
    m_lastReason = reason;
    const std::string cause = what + ": " + reason;
    // Retries that fail for the same cause stay out of the log; a new cause is logged again.
    if (cause != m_loggedCause) {
        m_loggedCause = cause;
        Log::error("SETTINGS: could not save " + m_file.string() + ": " + cause +
                   "; progress is kept in memory and saving is retried");
    }
    if (!m_playerTold && m_failureHandler) {
        // Set before the call, so a handler that triggers another failing save is not called again
        // from within itself.
        m_playerTold = true;
        m_failureHandler(reason);
    }
}

void SettingsStore::saveWorked() {
    if (m_failedSaves == 0) return;
    Log::info("SETTINGS: saved " + m_file.string() + " again after " + std::to_string(m_failedSaves) +
              " failed attempts");
    // Resetting everything makes the next failure start with the shortest delay and be logged and
    // reported afresh.
    m_failedSaves = 0;
    m_retryAt = 0;
    m_loggedCause.clear();
    m_lastReason.clear();
    m_playerTold = false;
}

}  // namespace br
