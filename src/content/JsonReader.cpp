/*
 * Reads JSON content and checks it strictly, collecting errors with file and field path instead of
 * throwing. Text is first parsed into a document, which is refused as a whole for syntax errors,
 * excessive nesting or repeated fields. Values are then read through an Object, which remembers
 * each key it was asked for, so that a final call can report the fields nobody read. A bad value
 * records an error and yields a fallback, which lets one run list many mistakes. Callers must
 * therefore look at the collected errors before using the values.
 */
#include "content/JsonReader.h"

#include <cmath>
#include <limits>

namespace br {

namespace {

// Includes the three dots: a rendering of 60 characters is shown as its first 45 followed by
// "...".
constexpr std::size_t kShownValueLength = 48;
// Hand-written content nests a few levels deep; a limit keeps hostile files from exhausting the stack
// when a value is printed into an error.
constexpr int kMaxNesting = 32;

// A short, printable rendering of an offending value for an error line.
std::string describe(const nlohmann::json& value) {
    // Printed on one line with non-ASCII characters escaped, so the cut below cannot split a
    // multi-byte character. Invalid UTF-8 is replaced; the default handler would throw here.
    std::string text = value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    if (text.size() > kShownValueLength) text = text.substr(0, kShownValueLength - 3) + "...";
    return text;
}

// The parser's own message without its exception-id prefix ("[json.exception.parse_error.101] ").
std::string parseMessage(const char* what) {
    std::string text = what;
    if (!text.empty() && text.front() == '[') {
        // Text that starts with a bracket but has no closing "] " is left as it is.
        const std::size_t close = text.find("] ");
        if (close != std::string::npos) text = text.substr(close + 2);
    }
    return text;
}

// The parser's message for the first syntax error of `text` (empty when there is none), from a
// listener that keeps nothing else: nlohmann hands a SAX listener the error instead of throwing it.
struct SyntaxErrorListener : nlohmann::json_sax<nlohmann::json> {
    using Json = nlohmann::json;
    // Stays empty unless parse_error is called.
    std::string message;
    // Returning true from the value callbacks tells the parser to go on, so it runs until the
    // first error or the end of the text.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(Json::number_integer_t) override { return true; }
    bool number_unsigned(Json::number_unsigned_t) override { return true; }
    bool number_float(Json::number_float_t, const Json::string_t&) override { return true; }
    bool string(Json::string_t&) override { return true; }
    bool binary(Json::binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(Json::string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // The message is copied because the exception is only lent for the call. Returning false ends
    // the parse at this first error.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        message = error.what();
        return false;
    }
};

// Parses the whole text again, so it is meant for the failure path, where the first pass has
// already found the text invalid.
std::string syntaxError(std::string_view text) {
    SyntaxErrorListener listener;
    nlohmann::json::sax_parse(text.begin(), text.end(), &listener);
    return listener.message;
}

// The number as the float the game keeps, when it lies in `rule`'s range both as written and as
// stored (a double can pass "> 0" and still round to a float 0).
std::optional<double> storedNumber(const nlohmann::json& value, const NumberRule& rule) {
    // Numbers in quotes are refused, not converted.
    if (!value.is_number()) return std::nullopt;
    const auto inRange = [&rule](double v) {
        const bool aboveMin = rule.minExclusive ? v > rule.min : v >= rule.min;
        return std::isfinite(v) && aboveMin && v <= rule.max;
    };
    // The range is tested twice. With a rule of "> 0", 1e-50 passes as written but becomes 0 as a
    // float, and the second test refuses it.
    const double written = value.get<double>();
    // The range check also keeps the conversion to float defined (the value fits a float).
    if (!inRange(written) || std::abs(written) > std::numeric_limits<float>::max()) return std::nullopt;
    const double stored = static_cast<float>(written);
    if (!inRange(stored)) return std::nullopt;
    // This is the rounded value, not the written one: 0.1 comes back as about 0.100000001. A
    // caller's cast to float then changes nothing.
    return stored;
}

// Gives 0 to 15 for either letter case, such as 11 for 'b', and -1 for any other character, which
// callers must test before combining digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Indexes count from zero, so the third entry of "stops" is "stops[2]".
std::string indexPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// The name labels the errors of this reader; parseFile is given the path to open separately.
JsonReader::JsonReader(std::string fileName) : m_fileName(std::move(fileName)) {}

// Returns nothing on any failure, with at least one error recorded. File problems carry an empty
// field path because they concern the whole file.
std::optional<JsonReader::Json> JsonReader::parseFile(const std::filesystem::path& path, std::size_t maxBytes,
                                                      Storage& storage) {
    std::string text;
    std::string error;
    switch (storage.read(path, maxBytes, text, error)) {
        case Storage::ReadStatus::Ok:
            return parseText(text);
        case Storage::ReadStatus::Missing:
        case Storage::ReadStatus::NotAFile:
            failWith("", "cannot read the file: it does not exist or is not a regular file");
            return std::nullopt;
        case Storage::ReadStatus::TooLarge:
            failWith("", "expected a file of at most " + std::to_string(maxBytes) + " bytes, got more");
            return std::nullopt;
        case Storage::ReadStatus::Failed:
            // Leaves the switch for the shared error below, which adds the storage's own
            // explanation.
            break;
    }
    // The storage's text has to read on from "it", as in "it could not be opened".
    failWith("", "cannot read the file: it " + error);
    return std::nullopt;
}

namespace {

// Follows where the parser is in the document, so a repeated field can be named by its full path.
class PathTracker {
  public:
    // A new frame starts with no key, index 0 and an empty set of seen keys.
    void open(bool object) { m_frames.push_back({object, {}, 0, {}}); }
    // The parser reports a value event for plain values but not for a finished object or list.
    // Closing one therefore counts it as an element of the list around it; otherwise the indexes
    // after it would lag behind.
    void close() {
        if (!m_frames.empty()) m_frames.pop_back();
        finishedValue();
    }
    void finishedValue() {
        // Only lists count elements; inside an object the key already says where the parser is.
        if (!m_frames.empty() && !m_frames.back().object) ++m_frames.back().index;
    }
    /// Enters `key` of the innermost object; false when that object already had it.
    bool key(const std::string& key) {
        if (m_frames.empty()) return true;
        // Stored before the duplicate test, so path() already names the repeated key when the test
        // fails.
        m_frames.back().key = key;
        return m_frames.back().keys.insert(key).second;
    }
    // Joins the frames from the outside in: key "levels", index 2, key "stops", index 0 and key
    // "name" give "levels[2].stops[0].name".
    std::string path() const {
        std::string out;
        for (const Frame& frame : m_frames) {
            if (!frame.object)
                out = indexPath(out, frame.index);
            else
                out += (out.empty() ? "" : ".") + frame.key;
        }
        return out;
    }

  private:
    struct Frame {
        bool object;
        std::string key;
        // Index of the element being parsed now; it moves on once that element is finished.
        std::size_t index;
        // Kept per object, so the same key in two neighbouring objects is not a repeat.
        std::set<std::string> keys;
    };
    std::vector<Frame> m_frames;
};

// A file with more repeats than this is reported by its first ones.
constexpr std::size_t kMaxReportedDuplicates = 20;

}  // namespace

// Checks syntax first, then nesting, then repeated fields, and returns a document only if all
// three pass. The empty path in an error stands for the file as a whole.
std::optional<JsonReader::Json> JsonReader::parseText(std::string_view text) {
    // The parser keeps the last of two equal keys; a repeated field is almost always an editing slip,
    // so it is reported instead of silently dropping one of the values.
    PathTracker where;
    std::vector<std::string> duplicates;
    // Counts all repeats, while the list above keeps just the first ones. A key written three
    // times counts as two.
    std::size_t duplicateCount = 0;
    bool tooDeep = false;
    const auto onEvent = [&](int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::array_start:
            case Json::parse_event_t::object_start:
                if (depth > kMaxNesting) tooDeep = true;
                where.open(event == Json::parse_event_t::object_start);
                // False makes the parser drop this object or list from the document. The flag
                // stays set, so later ones are dropped too.
                return !tooDeep;
            case Json::parse_event_t::array_end:
            case Json::parse_event_t::object_end:
                where.close();
                break;
            case Json::parse_event_t::key:
                // The key call must come first, since it also moves the tracker. The counter rises
                // for repeats alone: with 23 of them, 20 paths are kept and the final line says
                // "and 3 more".
                if (!where.key(parsed.get<std::string>()) && duplicateCount++ < kMaxReportedDuplicates)
                    duplicates.push_back(where.path());
                break;
            case Json::parse_event_t::value:
                where.finishedValue();
                break;
        }
        return true;
    };
    // The non-throwing parse: a syntax error leaves a discarded value, and a second pass that only
    // listens for the error gives its message, so no exception is needed in any build.
    Json document = Json::parse(text.begin(), text.end(), onEvent, false);
    if (document.is_discarded()) {
        failWith("", "expected valid JSON: " + parseMessage(syntaxError(text).c_str()));
        return std::nullopt;
    }
    // Needs its own flag because dropping an inner value does not discard the outer document. It
    // is tested before the repeats, as the tracked paths no longer hold once parts have been
    // dropped.
    if (tooDeep) {
        failWith("", "expected objects and lists nested at most " + std::to_string(kMaxNesting) + " deep");
        return std::nullopt;
    }
    // All kept repeats are reported together, so they can be corrected in one go.
    if (!duplicates.empty()) {
        for (const std::string& path : duplicates)
            failWith(path, "field appears twice in one object; expected each field once");
        if (duplicateCount > duplicates.size())
            failWith("", "and " + std::to_string(duplicateCount - duplicates.size()) +
                             " more fields that appear twice");
        return std::nullopt;
    }
    return document;
}

// Builds the usual "expected ..., got ..." line, with the offending value shortened.
void JsonReader::fail(const std::string& path, std::string_view expected, const Json& got) {
    failWith(path, "expected " + std::string(expected) + ", got " + describe(got));
}

// The one place here that adds to the error list. Path and message both pass through printable
// with a length limit, since they can contain text taken from the file.
void JsonReader::failWith(const std::string& path, std::string message) {
    m_errors.push_back(
        ContentError{m_fileName, printable(path, kMaxShownField), printable(message, kMaxShownMessage)});
}

// A wrong type or an out-of-range number records an error and gives the fallback, which is not
// checked against the rule itself.
double JsonReader::number(const Json& value, const std::string& path, const NumberRule& rule,
                          double fallback) {
    if (!value.is_number()) {
        fail(path, rule.expected, value);
        return fallback;
    }
    const std::optional<double> v = storedNumber(value, rule);
    if (!v) {
        fail(path, rule.expected, value);
        return fallback;
    }
    return *v;
}

// Both bounds are inclusive.
int JsonReader::integer(const Json& value, const std::string& path, int min, int max,
                        std::string_view expected, int fallback) {
    // Goes by how the number is written: 5 is accepted, while 5.0 is a floating-point value and is
    // refused.
    if (!value.is_number_integer()) {
        fail(path, expected, value);
        return fallback;
    }
    // Compare in 64 bits so a huge value cannot wrap into range.
    const auto v = value.is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                    value.get<unsigned long long>(), 1ull << 62))
                                              : value.get<long long>();
    // An input of 18446744073709551615 arrives here as 2 to the power of 62 and is refused.
    // Converted directly it would have become -1, which a range including -1 would accept.
    if (v < min || v > max) {
        fail(path, expected, value);
        return fallback;
    }
    // The cast loses nothing, as the value lies between two ints.
    return static_cast<int>(v);
}

// Accepts true and false alone; 0, 1 and "true" are errors and give false.
bool JsonReader::boolean(const Json& value, const std::string& path) {
    if (!value.is_boolean()) {
        fail(path, "true or false", value);
        return false;
    }
    return value.get<bool>();
}

// An empty string counts as a valid value; callers that need content must test for it.
std::string JsonReader::string(const Json& value, const std::string& path, std::string_view expected) {
    if (!value.is_string()) {
        fail(path, expected, value);
        return {};
    }
    return value.get<std::string>();
}

// The vector is taken whole or not at all: one bad component gives a single error for the field
// and (1, 1, 1), never a mix of read and default values.
Vector3 JsonReader::vector3(const Json& value, const std::string& path, std::string_view expected,
                            const NumberRule& component) {
    if (!value.is_array() || value.size() != 3) {
        fail(path, expected, value);
        return Vec3::one;
    }
    float out[3] = {1, 1, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        // The same rule applies to all three components, including the check after rounding to
        // float.
        const std::optional<double> v = storedNumber(value[i], component);
        if (!v) {
            fail(path, expected, value);
            return Vec3::one;
        }
        out[i] = static_cast<float>(*v);
    }
    return {out[0], out[1], out[2]};
}

Color JsonReader::colour(const Json& value, const std::string& path) {
    constexpr std::string_view kExpected = "a colour \"#RRGGBB\"";
    if (!value.is_string()) {
        fail(path, kExpected, value);
        return {};
    }
    const std::string text = value.get<std::string>();
    // Requires all six digits; short forms such as "#FFF" and forms with alpha are refused.
    if (text.size() != 7 || text[0] != '#') {
        fail(path, kExpected, value);
        return {};
    }
    float channel[3];
    for (int i = 0; i < 3; ++i) {
        // Skips the '#' and takes two digits per channel: for i = 1 these are characters 3 and 4.
        const int hi = hexDigit(text[1 + 2 * i]), lo = hexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) {
            fail(path, kExpected, value);
            return {};
        }
        // "#FF8000" gives 255, 128 and 0, so 1.0, about 0.502 and 0.0. Alpha is set to 1 below.
        channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], 1};
}

// --- Object ---------------------------------------------------------------------------------------

JsonReader::Object::Object(JsonReader& reader, const Json* value, std::string path)
    : m_reader(reader), m_path(std::move(path)) {
    // A null pointer is accepted quietly, so the result of required() can be passed straight in
    // without a second error for the same missing field.
    if (value == nullptr) return;
    if (!value->is_object()) {
        m_reader.fail(m_path, "an object { ... }", *value);
        return;
    }
    // Points into the parsed document without copying it, so the document must outlive this object
    // and stay unchanged.
    m_value = value;
}

// At the top level the path is empty and the key stands alone, giving "name" and not ".name".
std::string JsonReader::Object::pathOf(std::string_view key) const {
    return m_path.empty() ? std::string(key) : m_path + "." + std::string(key);
}

const JsonReader::Json* JsonReader::Object::required(std::string_view key, std::string_view expected) {
    const Json* value = optional(key);
    // An object that is itself missing or of the wrong type has no fields to miss. Without the
    // valid() test, one such mistake would produce an error for each of its required fields.
    if (value == nullptr && valid())
        m_reader.failWith(pathOf(key), "missing; expected " + std::string(expected));
    return value;
}

const JsonReader::Json* JsonReader::Object::optional(std::string_view key) {
    if (!valid()) return nullptr;
    // Noted before the lookup, and even if the field is absent, because rejectUnknown relies on
    // this list of known names.
    m_seen.emplace(key);
    const auto it = m_value->find(key);
    // A field written as null counts as present. It goes on to the type check and fails there
    // instead of taking the fallback.
    return it == m_value->end() ? nullptr : &*it;
}

void JsonReader::Object::forbid(std::string_view key, std::string_view why) {
    // Looking the key up also marks it as seen, so rejectUnknown does not report the same field
    // again.
    if (optional(key) != nullptr) m_reader.failWith(pathOf(key), "unexpected field: " + std::string(why));
}

// Passing a fallback is what makes the field optional. A present but invalid value is an error in
// either case and gives the fallback, or 0 without one, even where 0 breaks the rule.
double JsonReader::Object::number(std::string_view key, const NumberRule& rule,
                                  std::optional<double> fallback) {
    const Json* value = fallback ? optional(key) : required(key, rule.expected);
    if (value == nullptr) return fallback.value_or(0);
    return m_reader.number(*value, pathOf(key), rule, fallback.value_or(0));
}

// Works like number(): no fallback means the field is required, and 0 stands in when it is missing
// or invalid.
int JsonReader::Object::integer(std::string_view key, int min, int max, std::string_view expected,
                                std::optional<int> fallback) {
    const Json* value = fallback ? optional(key) : required(key, expected);
    if (value == nullptr) return fallback.value_or(0);
    return m_reader.integer(*value, pathOf(key), min, max, expected, fallback.value_or(0));
}

bool JsonReader::Object::boolean(std::string_view key, std::optional<bool> fallback) {
    const Json* value = fallback ? optional(key) : required(key, "true or false");
    if (value == nullptr) return fallback.value_or(false);
    // The fallback covers just an absent field; a value of the wrong type gives an error and
    // false, even with a fallback of true.
    return m_reader.boolean(*value, pathOf(key));
}

std::string JsonReader::Object::string(std::string_view key, std::string_view expected) {
    const Json* value = required(key, expected);
    if (value == nullptr) return {};
    return m_reader.string(*value, pathOf(key), expected);
}

Vector3 JsonReader::Object::vector3(std::string_view key, std::string_view expected,
                                    const NumberRule& component, std::optional<Vector3> fallback) {
    const Json* value = fallback ? optional(key) : required(key, expected);
    if (value == nullptr) return fallback.value_or(Vec3::one);
    // No fallback is passed on, so a malformed vector gives (1, 1, 1) while an absent one gives
    // the caller's fallback.
    return m_reader.vector3(*value, pathOf(key), expected, component);
}

Color JsonReader::Object::colour(std::string_view key) {
    const Json* value = required(key, "a colour \"#RRGGBB\"");
    if (value == nullptr) return {};
    return m_reader.colour(*value, pathOf(key));
}

// Returns the list itself or null. Null comes with a recorded error, except when an optional list
// is absent or the surrounding object is invalid. The entries are not checked here.
const JsonReader::Json* JsonReader::Object::array(std::string_view key, std::size_t minSize,
                                                  std::string_view expected, bool isRequired,
                                                  std::size_t maxSize) {
    const Json* value = isRequired ? required(key, expected) : optional(key);
    if (value == nullptr) return nullptr;
    if (!value->is_array() || value->size() < minSize) {
        m_reader.fail(pathOf(key), expected, *value);
        return nullptr;
    }
    // Reports the two sizes and not the contents, as the size is what matters for an overlong
    // list.
    if (value->size() > maxSize) {
        m_reader.failWith(pathOf(key), "expected a list of at most " + std::to_string(maxSize) +
                                           " entries, got " + std::to_string(value->size()));
        return nullptr;
    }
    return value;
}

// Has to be called after all reads of this object, including those of optional and forbidden
// fields. A field read later would already have been reported as unknown.
void JsonReader::Object::rejectUnknown() {
    if (!valid()) return;
    for (const auto& [key, value] : m_value->items()) {
        if (!m_seen.contains(key)) m_reader.failWith(pathOf(key), "unknown field");
    }
}

}  // namespace br
