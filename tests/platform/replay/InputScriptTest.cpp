/*
 * Checks the text format of input scripts: reading, writing back, refusing and loading from disk.
 * Parsing returns events and errors together, and one bad line leaves the events empty, so a
 * caller must look at `ok()` before playing anything. Errors carry the given file name and the
 * line, which is why most cases compare message text. Loading adds the failures of the file system
 * and a size limit to the same result type.
 */
#include "platform/replay/InputScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/InputState.h"

namespace br {
namespace {

TEST(InputScript, ReadsEveryVerbWithCommentsAndBlankLines) {
    // The text mixes what a hand-edited file may hold: a CRLF ending, leading and repeated spaces,
    // a trailing comment, verbs and key names in other cases, and no final newline.
    const auto r = parseInputScript(
        "# a short drive\n"
        "\n"
        "2.50 press GO\r\n"
        "  6   release GO   # lift the finger\n"
        "7.00 tap CAM\n"
        "8.00 stick 0.3 -1.0\n"
        "9.00 key H\n"
        "9.00 keydown LeftControl\n"
        "9.5 keyup leftcontrol\n"
        "10 turn Wheel -45\n"
        "11 drag LookPad 120 -30\n"
        "12 down 1 0.25 0.75\n"
        "12 move 1 0.3 0.7\n"
        "12 up 1 0.3 0.7\n"
        "13 background\n"
        "14 FOREGROUND\n"
        "15 reload\n"
        "16 closead",
        "drive.txt");
    ASSERT_TRUE(r.ok()) << r.errorText();
    // Comment and blank lines make no event, so the 16 commands fill indices 0 to 15.
    ASSERT_EQ(r.events.size(), 16u);
    EXPECT_EQ(r.events[0].action, InputAction::Press);
    EXPECT_EQ(r.events[0].name, "GO");
    EXPECT_DOUBLE_EQ(r.events[0].time, 2.5);
    EXPECT_EQ(r.events[0].line, 3);
    EXPECT_EQ(r.events[1].action, InputAction::Release);
    EXPECT_EQ(r.events[1].line, 4) << "a comment after the arguments is ignored";
    EXPECT_EQ(r.events[3].action, InputAction::Stick);
    EXPECT_FLOAT_EQ(r.events[3].x, 0.3f);
    EXPECT_FLOAT_EQ(r.events[3].y, -1.0f);
    EXPECT_EQ(r.events[4].action, InputAction::Key);
    EXPECT_EQ(r.events[7].action, InputAction::Turn);
    EXPECT_FLOAT_EQ(r.events[7].x, -45);
    EXPECT_EQ(r.events[9].action, InputAction::PointerDown);
    EXPECT_EQ(r.events[9].pointer, 1);
    EXPECT_FLOAT_EQ(r.events[9].y, 0.75f);
    EXPECT_EQ(r.events[13].action, InputAction::Foreground) << "verbs are read in any case";
    EXPECT_EQ(r.events[14].action, InputAction::Reload);
    EXPECT_EQ(r.events[15].action, InputAction::CloseAd) << "the last line needs no newline";
}

TEST(InputScript, EachEventFormatsToALineThatParsesBackTheSame) {
    const auto r = parseInputScript(
        "1.5 press RaceBtn\n2 stick -0.5 0.25\n3 turn Wheel 30\n4 drag LookPad 10 -20\n5 down 2 0.5 0.125\n"
        "6 key Space\n7 background\n8 closead\n",
        "s");
    ASSERT_TRUE(r.ok()) << r.errorText();
    for (const InputEvent& e : r.events) {
        // Each event becomes a script of its own, so its line number is always 1 there and is not
        // compared with the original.
        const auto again = parseInputScript(formatInputEvent(e), "again");
        ASSERT_TRUE(again.ok()) << formatInputEvent(e) << ": " << again.errorText();
        ASSERT_EQ(again.events.size(), 1u);
        EXPECT_EQ(again.events[0].action, e.action);
        EXPECT_EQ(again.events[0].name, e.name);
        EXPECT_EQ(again.events[0].pointer, e.pointer);
        EXPECT_FLOAT_EQ(again.events[0].x, e.x);
        EXPECT_FLOAT_EQ(again.events[0].y, e.y);
        EXPECT_DOUBLE_EQ(again.events[0].time, e.time);
    }
}

TEST(InputScript, RefusesABadLineWithTheFileTheLineAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"press GO", "s.txt:1: expected a time in seconds"},
        {"-1 press GO", "s.txt:1: expected a time in seconds"},
        {"nan press GO", "expected a time in seconds"},
        {"inf press GO", "expected a time in seconds"},
        {"1e9 press GO", "expected a time in seconds"},
        {"+1 press GO", "expected a time in seconds"},
        {"2.5", "s.txt:1: expected what to do after the time"},
        {"\n\n3 jump", "s.txt:3: expected one of press, release, tap"},
        {"1 press", "expected \"press CONTROL\""},
        {"1 press GO now", "expected \"press CONTROL\""},
        {"1 stick 0.5", "expected \"stick X Y (each -1 to 1)\""},
        {"1 stick 1.5 0", "expected \"stick X Y"},
        {"1 stick 0.5 up", "expected \"stick X Y"},
        {"1 turn Wheel", "expected \"turn CONTROL DEGREES"},
        {"1 turn Wheel 400", "expected \"turn CONTROL DEGREES"},
        {"1 drag LookPad 5", "expected \"drag CONTROL DX DY"},
        {"1 key", "expected \"key KEY"},
        {"1 key Tab", "expected \"key KEY"},
        {"1 key HH", "expected \"key KEY"},
        {"1 down 1 0.5", "expected \"down POINTER X Y"},
        {"1 down 100 0.5 0.5", "expected \"down POINTER X Y"},
        {"1 up 1 1.5 0.5", "expected \"up POINTER X Y"},
        {"1 reload now", "expected \"reload\""},
        {"5 tap GO\n4 tap GO", "s.txt:2: expected a time of 5.000 s or later"},
    };
    for (const Case& c : cases) {
        const auto r = parseInputScript(c.text, "s.txt");
        // ASSERT ends the whole test at the first text that is wrongly accepted, while the EXPECT
        // checks below let the other cases run.
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_TRUE(r.events.empty()) << "a script with a bad line plays nothing: " << c.text;
        EXPECT_NE(r.errorText().find(c.message), std::string::npos) << c.text << " gave: " << r.errorText();
    }
}

TEST(InputScript, ErrorReportsStayShortAndPrintable) {
    std::string many;
    for (int i = 0; i < 500; ++i)
        many += "x\n";
    const auto lots = parseInputScript(many, "s.txt");
    // The first 20 errors are kept and one closing entry counts the rest: 500 - 20 = 480, which
    // makes 21 entries.
    EXPECT_LE(lots.errors.size(), 21u) << "a damaged file does not flood the terminal";
    EXPECT_NE(lots.errors.back().find("480 more errors"), std::string::npos) << lots.errors.back();

    // The length of 15 is given because the text holds a null byte; without it the string would
    // end after "boom" and the tail would never reach the parser.
    const auto raw = parseInputScript(std::string("1 \x1b[2Jboom\0tail", 15), "s.txt");
    ASSERT_FALSE(raw.ok());
    EXPECT_EQ(raw.errorText().find('\x1b'), std::string::npos)
        << "control characters reach the terminal escaped";
    EXPECT_NE(raw.errorText().find("\\x1B"), std::string::npos) << raw.errorText();

    // A 5000-letter name is refused, and the report must not repeat it in full.
    const auto longName = parseInputScript("1 tap " + std::string(5000, 'A'), "s.txt");
    ASSERT_FALSE(longName.ok());
    EXPECT_LT(longName.errorText().size(), 300u);
}

TEST(InputScript, KeyNamesAreLettersDigitsAndTheNamedKeys) {
    EXPECT_EQ(inputKeyCode("h"), 'H');
    EXPECT_EQ(inputKeyCode("7"), '7');
    // Named keys are found in any case, and a single letter gives its capital's code. A result of
    // 0 means no such key, as for "#" and the empty name below.
    EXPECT_EQ(inputKeyCode("space"), Keys::Space);
    EXPECT_EQ(inputKeyCode("RightControl"), Keys::RightControl);
    EXPECT_EQ(inputKeyCode("#"), 0);
    EXPECT_EQ(inputKeyCode(""), 0);
}

TEST(InputScript, LoadingNamesTheFileThatCannotBeRead) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("busride-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_NE(loadInputScript(dir / "missing.txt").errorText().find("missing.txt"), std::string::npos);
    EXPECT_FALSE(loadInputScript(dir).ok()) << "a directory is no script";
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before the file is loaded.
    std::ofstream(dir / "bad.txt") << "1 tap GO\n2 wave\n";
    const auto bad = loadInputScript(dir / "bad.txt");
    EXPECT_NE(bad.errorText().find("bad.txt:2: expected one of"), std::string::npos) << bad.errorText();
    std::filesystem::remove_all(dir);
}

// A script file is read whole (a last line without a newline too); one past the size limit is
// refused by its size before it is read.
TEST(InputScript, LoadingReadsTheWholeFileAndRefusesOneTooLarge) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("busride-script-size-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string text;
    // Times rise by one second a line, as the parser demands; a repeated pattern with falling
    // times would be refused.
    for (int i = 0; i < 2000; ++i)
        text += std::to_string(i) + ".00 tap GO\n";
    // No newline follows, so a loader that dropped an unfinished last line would give 2000 events
    // instead of 2001.
    text += "2000.50 tap CAM";
    std::ofstream(dir / "long.txt") << text;
    const auto loaded = loadInputScript(dir / "long.txt");
    EXPECT_TRUE(loaded.ok()) << loaded.errorText();
    EXPECT_EQ(loaded.events.size(), 2001u);

    { std::ofstream(dir / "huge.txt") << "1 tap GO\n"; }
    // 16 << 20 is 16,777,216 bytes, so the file is one byte past the limit. Resizing extends it
    // without building that much text in memory.
    std::filesystem::resize_file(dir / "huge.txt", (16u << 20) + 1);
    const auto huge = loadInputScript(dir / "huge.txt");
    EXPECT_NE(huge.errorText().find("huge.txt: expected a script of at most 16 MB"), std::string::npos)
        << huge.errorText();
    // The checks above are EXPECTs, which do not leave the test, so a failure among them still
    // reaches this cleanup.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace br
