// Damaged, hostile or oversized data files: every loader refuses them the same way, and what it
// prints stays short and safe for a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/AdsLoader.h"
#include "content/FleetLoader.h"
#include "content/GameContent.h"
#include "content/LevelLoader.h"

namespace br {
namespace {

using nlohmann::json;
using Errors = std::vector<ContentError>;

// Drops the value type of the result, so that loaders returning different content can share one
// function signature in the table below.
template <class T>
Errors errorsOf(const ContentResult<T>& result) {
    return result.errors();
}

// Describes one kind of data file so that the same tests can run on all three. The function
// members are plain pointers, so the lambdas assigned to them cannot capture anything.
struct DataFile {
    const char* name;
    std::filesystem::path (*shipped)();
    Errors (*load)(const std::filesystem::path&);
    Errors (*parse)(std::string_view text, const std::string& fileName);
    std::size_t maxBytes;
    // It must exist in the shipped file and sit inside an object, because the tests overwrite it
    // and repeat its key. A string must also be the wrong type for it.
    const char* field;      // JSON pointer of a nested field the file must have
    const char* fieldPath;  // the same field as errors name it
};

const DataFile kDataFiles[] = {
    {"level", [] { return levelFilePath(defaultAssetsDir(), 2); },
     [](const std::filesystem::path& p) { return errorsOf(loadLevel(p)); },
     [](std::string_view t, const std::string& f) { return errorsOf(parseLevel(t, f)); }, kMaxLevelFileBytes,
     "/stops/0/dwell", "stops[0].dwell"},
    {"fleet", [] { return fleetFilePath(defaultAssetsDir()); },
     [](const std::filesystem::path& p) { return errorsOf(loadFleet(p)); },
     [](std::string_view t, const std::string& f) { return errorsOf(parseFleet(t, f)); }, kMaxFleetFileBytes,
     "/buses/1/seats", "buses[1].seats"},
    {"ads", [] { return adsFilePath(defaultAssetsDir()); },
     [](const std::filesystem::path& p) { return errorsOf(loadAdsConfig(p)); },
     [](std::string_view t, const std::string& f) { return errorsOf(parseAdsConfig(t, f)); },
     kMaxAdsFileBytes, "/privacy/debug", "privacy.debug"},
};

constexpr const char* kFile = "data.json";

json shipped(const DataFile& file) {
    std::ifstream in(file.shipped());
    return json::parse(in);
}

bool hasError(const Errors& errors, const std::string& field, const std::string& fragment) {
    return std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) {
        return e.field == field && e.message.find(fragment) != std::string::npos;
    });
}

// No byte of the report may act on a terminal; lines are separated by '\n' only.
bool isPrintableReport(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as below
        // 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7F;
    });
}

class DataFileEdges : public ::testing::TestWithParam<DataFile> {
  protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("busride-edges-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 GetParam().name + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        // The name of a parameterised test contains a slash, as in "ShippedFileLoads/level", so
        // the path can need two new folders, which create_directories makes in one call.
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path m_dir;
};

TEST_P(DataFileEdges, ShippedFileLoads) {
    const Errors errors = GetParam().load(GetParam().shipped());
    EXPECT_TRUE(errors.empty()) << joinErrors(errors);
}

TEST_P(DataFileEdges, FileOverTheSizeLimitIsRefusedUnread) {
    const std::filesystem::path path = m_dir / "big.json";
    {
        // Valid JSON, so only the limit can refuse it.
        std::ofstream out(path, std::ios::binary);
        // Padding as long as the limit puts the file over it by the length of the document itself.
        // Spaces after the last brace are legal JSON, and the inner scope closes the stream before
        // the load.
        out << shipped(GetParam()).dump() << std::string(GetParam().maxBytes, ' ');
    }
    const Errors errors = GetParam().load(path);
    ASSERT_EQ(errors.size(), 1u) << joinErrors(errors);
    EXPECT_EQ(errors[0].file, path.string());
    EXPECT_NE(errors[0].message.find("at most " + std::to_string(GetParam().maxBytes) + " bytes"),
              std::string::npos)
        << errors[0].text();
}

TEST_P(DataFileEdges, SomethingOtherThanAFileIsRefused) {
    const Errors errors = GetParam().load(m_dir);
    ASSERT_EQ(errors.size(), 1u) << joinErrors(errors);
    EXPECT_NE(errors[0].message.find("not a regular file"), std::string::npos) << errors[0].text();
}

TEST_P(DataFileEdges, EveryRepeatedFieldIsRefusedByItsPath) {
    json document = shipped(GetParam());
    const json::json_pointer pointer(GetParam().field);
    const std::string value = document[pointer].dump();
    // A json object cannot hold the same key twice, so the repeat has to be made in the text. This
    // marker shows where.
    document[pointer] = "@repeat@";
    std::string text = document.dump();
    // 10 is the length of the marker with its two quotes. For the level file the result reads
    // "dwell":V,"dwell":V, where V is the value saved above.
    text.replace(text.find("\"@repeat@\""), 10, value + ",\"" + pointer.back() + "\":" + value);
    // And the first top-level field once more at the end.
    const std::string firstKey = document.begin().key();
    // The last closing brace belongs to the top-level object, so the extra field lands at its end.
    text.insert(text.rfind('}'), ",\"" + firstKey + "\":" + document.begin()->dump());

    const Errors errors = GetParam().parse(text, kFile);
    EXPECT_TRUE(hasError(errors, GetParam().fieldPath, "appears twice")) << joinErrors(errors);
    EXPECT_TRUE(hasError(errors, firstKey, "appears twice")) << joinErrors(errors);
}

TEST_P(DataFileEdges, ControlCharactersOfAKeyAreEscapedAndTheReportGoesOn) {
    json document = shipped(GetParam());
    // The length is given because a C string would stop at the NUL: 3 letters, NUL, 3 letters,
    // escape, 3 characters, and the line break's 2 make 13.
    document[std::string("bad\0key\x1b[2J\r\n", 13)] = 1;  // NUL, a terminal command, a line break
    document[json::json_pointer(GetParam().field)] = "wrong";
    const Errors errors = GetParam().parse(document.dump(), kFile);
    const std::string report = joinErrors(errors);
    EXPECT_TRUE(isPrintableReport(report)) << report;
    EXPECT_NE(report.find("bad\\u0000key\\u001b[2J\\u000d\\u000a: unknown field"), std::string::npos)
        << report;
    // The line after the odd key is still there: the report was not cut short.
    EXPECT_TRUE(hasError(errors, GetParam().fieldPath, "got \"wrong\"")) << report;
    // Errors are joined by single line breaks, so three errors give two breaks and three lines. A
    // raw line break from the key would upset this count.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n') + 1, static_cast<long>(errors.size())) << report;
}

TEST_P(DataFileEdges, HugeTextFromTheFileIsCutInTheReport) {
    const std::string digits(100000, '7');
    json withLongKey = shipped(GetParam());
    withLongKey[std::string(100000, 'k')] = 1;
    json withLongValue = shipped(GetParam());
    withLongValue[json::json_pointer(GetParam().field)] = digits;
    const std::string texts[] = {
        withLongKey.dump(),
        withLongValue.dump(),
        // A syntax error right after a 100,000-digit number: the parser quotes what it last read.
        "{\"x\": " + digits + "q}",
    };
    // Covers an overlong key, an overlong value and an overlong token in a syntax error. The limit
    // of 600 applies to the whole text of an error, including its file and field.
    for (const std::string& text : texts) {
        const Errors errors = GetParam().parse(text, kFile);
        ASSERT_FALSE(errors.empty());
        for (const ContentError& error : errors)
            EXPECT_LT(error.text().size(), 600u) << error.text().substr(0, 200);
    }
}

INSTANTIATE_TEST_SUITE_P(Every, DataFileEdges, ::testing::ValuesIn(kDataFiles),
                         [](const ::testing::TestParamInfo<DataFile>& info) {
                             return std::string(info.param.name);
                         });

TEST(Printable, EscapesWhatATerminalWouldActOnAndKeepsText) {
    // The text is a std::string so that a case can contain NUL bytes. The limit counts the bytes
    // shown, dots included: ten letters at 8 become five plus three dots, while eight letters just
    // fit. With a limit of 10, one escaped NUL takes 6 and the dots 3, leaving no room for a
    // second. At 5, one two-byte character and the dots fit exactly.
    const struct {
        std::string text;
        std::size_t maxBytes;
        std::string shown;
    } cases[] = {
        {"plain text", std::string::npos, "plain text"},
        {std::string("a\0b", 3), std::string::npos, "a\\u0000b"},
        {"\x1b[31mred\x7f", std::string::npos, "\\u001b[31mred\\u007f"},
        {"gr\xc3\xbc\xc3\x9f", std::string::npos, "gr\xc3\xbc\xc3\x9f"},  // UTF-8 stays as it is
        {"\xc2\x9b"
         "2J",
         std::string::npos, "\\u009b2J"},               // a C1 control character
        {"\xff\xc3", std::string::npos, "\\xff\\xc3"},  // not UTF-8
        {"abcdefghij", 8, "abcde..."},
        {"abcdefgh", 8, "abcdefgh"},
        {std::string(3, '\0') + "abc", 10, "\\u0000..."},
        {"\xc3\xbc\xc3\xbc\xc3\xbc", 5, "\xc3\xbc..."},  // never cuts inside a character
    };
    for (const auto& c : cases)
        EXPECT_EQ(printable(c.text, c.maxBytes), c.shown) << c.shown;
}

}  // namespace
}  // namespace br
