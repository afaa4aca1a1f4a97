#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/JsonReader.h"

namespace {

// The document's one error for `text`, or "" when it parses.
std::string parseError(std::string_view text) {
    br::JsonReader reader("level.json");
    const auto parsed = reader.parseText(text);
    if (reader.errors().empty()) return parsed ? "" : "(no document and no error)";
    return reader.errors().front().message;
}

// A syntax error keeps the parser's own account of where and what went wrong, without its
// exception-id prefix; the parse itself throws nothing.
TEST(JsonReader, ASyntaxErrorSaysWhereTheParserStopped) {
    struct Case {
        std::string_view text;
        std::string_view says;
    };
    const Case cases[] = {
        {R"({"number": 2, "kind": )", "line 1, column 23"},
        {"", "unexpected end of input"},
        {"{\"a\": 1,\n \"b\": ]}", "line 2, column 7"},
        {"[1, 2", "unexpected end of input"},
    };
    for (const Case& c : cases) {
        const std::string error = parseError(c.text);
        EXPECT_NE(error.find("expected valid JSON: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
}

TEST(JsonReader, NestingAndRepeatsAreStillReportedAfterAGoodParse) {
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "[";
    for (int i = 0; i < 40; ++i)
        deep += "]";
    EXPECT_NE(parseError(deep).find("nested at most 32 deep"), std::string::npos);
    EXPECT_NE(parseError(R"({"a": 1, "a": 2})").find("field appears twice"), std::string::npos);
    EXPECT_EQ(parseError(R"({"a": [1, {"b": null}]})"), "");
}

}  // namespace
