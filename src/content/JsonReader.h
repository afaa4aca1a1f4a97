#pragma once

// Internal to the content loaders: reads typed fields out of a parsed JSON document and collects
// every problem with its JSON path. Only content/*.cpp include this header.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentError.h"
#include "platform/core/Math.h"
#include "platform/core/Storage.h"

namespace br {

/// Most entries a list in a data file may hold. Hand-made content has tens; the cap keeps a damaged
/// or hostile file from making the game build (and then check every frame) thousands of objects.
inline constexpr std::size_t kMaxListEntries = 1000;
/// Longest field path and message an error keeps; longer text from a file is cut.
inline constexpr std::size_t kMaxShownField = 160;
inline constexpr std::size_t kMaxShownMessage = 320;

/// Allowed range of a number and how to describe it in an error ("a number of seconds > 0").
struct NumberRule {
    double min = -1e9;
    double max = 1e9;
    bool minExclusive = false;
    const char* expected = "a number";
};

/// Reads one JSON document. Every read that fails records an error and returns a fallback, so one
/// pass reports all problems; callers discard the result when hasErrors() is set.
class JsonReader {
  public:
    using Json = nlohmann::json;

    /// `fileName` names the document in every error.
    explicit JsonReader(std::string fileName);

    /// Reads and parses a file (at most `maxBytes`; a larger file is refused before it is read). Returns
    /// nothing, with an error recorded, when the file is not a regular file, cannot be read, is too
    /// large, is not valid JSON or repeats a field name in one object (every repeat is reported).
    /// The file is read through `storage`: the machine's files, or a backend's own.
    std::optional<Json> parseFile(const std::filesystem::path& path, std::size_t maxBytes,
                                  Storage& storage = FileStorage::machine());
    /// Parses text held in memory, with the same checks.
    std::optional<Json> parseText(std::string_view text);

    /// Records a problem at `path`: "expected <expected>, got <value>".
    void fail(const std::string& path, std::string_view expected, const Json& got);
    /// Records a problem at `path` with a free-form message. Path and message are made printable and
    /// cut to a bounded length (they may hold text from the file).
    void failWith(const std::string& path, std::string message);

    bool hasErrors() const { return !m_errors.empty(); }
    std::vector<ContentError>& errors() { return m_errors; }

    // Typed reads of a value that is present. Each records an error and returns the fallback on failure.
    /// A number as the game stores it (a float): the range is checked on the stored value too, so
    /// 1e-320 is not "> 0" and a value rounding past the maximum is refused.
    double number(const Json& value, const std::string& path, const NumberRule& rule, double fallback = 0);
    int integer(const Json& value, const std::string& path, int min, int max, std::string_view expected,
                int fallback = 0);
    bool boolean(const Json& value, const std::string& path);
    std::string string(const Json& value, const std::string& path, std::string_view expected);
    /// [x, y, z] with each component, as stored, within `component`'s range.
    Vector3 vector3(const Json& value, const std::string& path, std::string_view expected,
                    const NumberRule& component);
    /// "#RRGGBB".
    Color colour(const Json& value, const std::string& path);

    /// One JSON object being read: tracks which fields were read so the rest can be reported.
    class Object {
      public:
        /// Records "expected an object" when `value` is not one (or null when missing).
        Object(JsonReader& reader, const Json* value, std::string path);

        bool valid() const { return m_value != nullptr; }
        const std::string& path() const { return m_path; }
        /// Path of a field of this object ("stops[2]" + "dwell" -> "stops[2].dwell").
        std::string pathOf(std::string_view key) const;

        /// The field, or null with a "missing" error naming what was expected.
        const Json* required(std::string_view key, std::string_view expected);
        /// The field, or null when absent.
        const Json* optional(std::string_view key);
        /// Records an error when the field is present; for fields a kind of level does not use.
        void forbid(std::string_view key, std::string_view why);

        double number(std::string_view key, const NumberRule& rule, std::optional<double> fallback = {});
        int integer(std::string_view key, int min, int max, std::string_view expected,
                    std::optional<int> fallback = {});
        bool boolean(std::string_view key, std::optional<bool> fallback = {});
        std::string string(std::string_view key, std::string_view expected);
        Vector3 vector3(std::string_view key, std::string_view expected, const NumberRule& component,
                        std::optional<Vector3> fallback = {});
        Color colour(std::string_view key);
        /// The field as an array of `minSize` to `maxSize` entries, or null (error recorded unless
        /// optional and absent).
        const Json* array(std::string_view key, std::size_t minSize, std::string_view expected,
                          bool isRequired = true, std::size_t maxSize = kMaxListEntries);

        /// Records every field that was never read as unknown (a typo would otherwise be ignored).
        void rejectUnknown();

      private:
        JsonReader& m_reader;
        const Json* m_value = nullptr;
        std::string m_path;
        std::set<std::string, std::less<>> m_seen;
    };

  private:
    std::string m_fileName;
    std::vector<ContentError> m_errors;
};

/// "items" + 3 -> "items[3]".
std::string indexPath(const std::string& path, std::size_t index);

}  // namespace br
