/*
 * Exercises br::SettingsStore against real files: saving and reloading, the text format, failed
 * saves with their retries, damaged files, and a writer killed in mid-save. Each test works in its
 * own temporary directory, and a restart is imitated by opening a second store on the same path.
 * Messages are part of what is tested, so many tests place a LogCapture before the store whose
 * constructor may log. Files are also written and read directly, past the store, to plant damage
 * and to see the exact bytes.
 */
#include "platform/core/SettingsStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace br {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

/// A fresh directory under /tmp, removed with everything in it at the end of the test.
class TempDir {
  public:
    // mkdtemp fills in the X characters in place, so the pattern has to be a writable array. On
    // failure the path stays empty, which SetUp turns into a test failure.
    TempDir() {
        char pattern[] = "/tmp/busride-settings-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) m_path = pattern;
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    // A copy would remove the directory while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return m_path; }

  private:
    fs::path m_path;
};

// Binary mode keeps each byte as stored. A file that cannot be opened reads as empty text.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& file, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the caller goes on.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

/// Names in `dir` that start with `prefix`, sorted.
std::vector<std::string> namesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Accepts newline and 0x20 to 0x7E only. The cast makes a byte such as 0xC3 compare as 195 and not
// as a negative number.
bool isPrintableText(const std::string& text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c != '\n' && (c < 0x20 || c > 0x7E)) return false;
    }
    return true;
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.path().empty());
        // Many tests provoke errors on purpose; TearDown turns the echo back on for the tests of
        // other files.
        Log::setEcho(false);
    }
    void TearDown() override { Log::setEcho(true); }

    fs::path settingsFile() const { return m_dir.path() / "settings.txt"; }

    // The framework builds a new fixture for each test, so no test sees the files of another.
    TempDir m_dir;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
    const std::pair<std::string, int32_t> values[] = {
        {"LevelNo", 7}, {"TotalCash", INT32_MAX}, {"Debt", INT32_MIN}, {"Zero", 0}, {"Minus", -1},
    };
    {
        SettingsStore store(settingsFile());
        for (const auto& [key, value] : values)
            EXPECT_TRUE(store.setInt(key, value));
        EXPECT_TRUE(store.flush());
    }
    // Opened only after the first store is destroyed, so the values can have come only from the
    // file.
    SettingsStore restarted(settingsFile());
    // 12345 is not among the saved values, so a lost key cannot pass for a kept one.
    for (const auto& [key, value] : values)
        EXPECT_EQ(restarted.getInt(key, 12345), value) << key;
    EXPECT_EQ(restarted.getInt("Absent"), 0);
    EXPECT_EQ(restarted.getInt("Absent", 200), 200);
    EXPECT_FALSE(restarted.dirty());
}

TEST_F(SettingsStoreTest, LaterWritesReplaceEarlierOnes) {
    {
        SettingsStore store(settingsFile());
        store.setInt("LevelNo", 2);
        // Saving between the two writes makes the second save replace an existing file, not just a
        // value in memory.
        store.flush();
        store.setInt("LevelNo", 3);
        store.setInt("Sound", 0);
        store.flush();
    }
    SettingsStore restarted(settingsFile());
    EXPECT_EQ(restarted.getInt("LevelNo"), 3);
    EXPECT_EQ(restarted.getInt("Sound", 1), 0);
}

TEST_F(SettingsStoreTest, DestructorSavesPendingChanges) {
    {
        SettingsStore store(settingsFile());
        // No flush here: leaving the block has to do the saving.
        store.setInt("Music", 0);
    }
    EXPECT_EQ(SettingsStore(settingsFile()).getInt("Music", 1), 0);
}

TEST_F(SettingsStoreTest, FileIsSortedReadableText) {
    // Keys are set out of order to show that the file sorts them. The last line counts the keys,
    // which lets a reader notice lost lines.
    SettingsStore store(settingsFile());
    store.setInt("TotalCash", 700);
    store.setInt("LevelNo", 3);
    store.setInt("BusUnlocked0", 1);
    store.setInt("Debt", -5);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readText(settingsFile()),
              "busride-settings 1\n"
              "BusUnlocked0=1\n"
              "Debt=-5\n"
              "LevelNo=3\n"
              "TotalCash=700\n"
              "end 4\n");
}

TEST_F(SettingsStoreTest, StrangeKeysRoundTrip) {
    // These keys collide with the format's own syntax: the separator, the escape character, line
    // ends and the "end" line. The s suffix keeps the text after the nul, which a plain literal
    // would lose.
    const std::vector<std::string> keys = {
        "a=b",         "=start",     "end=",
        "back\\slash", "trailing\\", "\\=",
        "new\nline",   "\r\n",       "tab\there",
        "bell\x07",    "del\x7f",    "\xc3\xbc-utf8",
        "with space",  " lead",      "end 3",
        "end",         "#comment",   "x\\x41",
        "%s%n",        "nul\0byte"s, std::string(5000, 'k'),
    };
    {
        SettingsStore store(settingsFile());
        // Each key gets a number of its own, so two keys that were mixed up or merged would show.
        int32_t value = 1;
        for (const std::string& key : keys)
            EXPECT_TRUE(store.setInt(key, value++));
        ASSERT_TRUE(store.flush());
    }
    // Control and non-ASCII bytes must have been escaped, since even the keys holding them leave
    // only printable characters in the file.
    const std::string text = readText(settingsFile());
    EXPECT_TRUE(isPrintableText(text)) << text;

    LogCapture log;
    SettingsStore restarted(settingsFile());
    // Any complaint on loading would mean that the store cannot read back what it wrote.
    EXPECT_FALSE(log.contains("SETTINGS:"));
    int32_t value = 1;
    for (const std::string& key : keys)
        EXPECT_EQ(restarted.getInt(key, -1), value++) << text;
    // Escaped forms are distinct keys of their own, not aliases of the raw ones.
    EXPECT_EQ(restarted.getInt("a\\=b", -1), -1);
    EXPECT_EQ(restarted.getInt("new\\nline", -1), -1);
}

TEST_F(SettingsStoreTest, EmptyKeyIsRefused) {
    LogCapture log;
    SettingsStore store(settingsFile());
    EXPECT_FALSE(store.setInt("", 5));
    EXPECT_TRUE(log.contains(LogLevel::Error, "SETTINGS:"));
    EXPECT_EQ(store.getInt("", -1), -1);
    // A refused write leaves nothing to save.
    EXPECT_FALSE(store.dirty());
}

TEST_F(SettingsStoreTest, DirtyUntilSaved) {
    SettingsStore store(settingsFile());
    EXPECT_FALSE(store.dirty());
    store.setInt("Sound", 0);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());

    // Writing the value already held changes nothing, so there is nothing to save.
    store.setInt("Sound", 0);
    EXPECT_FALSE(store.dirty());
    // With the file gone, a needless write would bring it back; a flush with nothing to save
    // succeeds and leaves it missing.
    fs::remove(settingsFile());
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(settingsFile()));
}

TEST_F(SettingsStoreTest, MissingDirectoryIsCreatedOnFirstSave) {
    const fs::path file = m_dir.path() / "data" / "busride" / "settings.txt";
    SettingsStore store(file);
    EXPECT_EQ(store.file(), file);
    // Opening a store creates no directories; only the flush does.
    EXPECT_FALSE(fs::exists(file.parent_path()));
    store.setInt("LevelCompleted", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(file).getInt("LevelCompleted"), 2);
}

TEST_F(SettingsStoreTest, ALinkedSettingsFileIsWrittenThroughToItsTarget) {
    // A player who keeps the save elsewhere and links it in keeps the link and the file it leads to.
    const fs::path elsewhere = m_dir.path() / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path target = elsewhere / "busride-save.txt";
    const struct {
        const char* name;
        std::function<void(const fs::path& link)> make;
    } cases[] = {
        {"absolute link", [&](const fs::path& link) { fs::create_symlink(target, link); }},
        {"relative link",
         [&](const fs::path& link) { fs::create_symlink("elsewhere/busride-save.txt", link); }},
        {"link to a link",
         [&](const fs::path& link) {
             fs::create_symlink(target, m_dir.path() / "middle");
             // A relative target is resolved from the directory of the link, so "middle" here
             // means the link made just before.
             fs::create_symlink("middle", link);
         }},
        {"link to a file not made yet", [&](const fs::path& link) { fs::create_symlink(target, link); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Removing a link leaves its target alone, so each is removed separately. The error codes
        // are ignored because on the first pass none of them exists.
        fs::remove(settingsFile(), ec);
        fs::remove(m_dir.path() / "middle", ec);
        fs::remove(target, ec);
        // An existing target starts with one value of its own, which the save through the link
        // must keep.
        if (std::string(c.name) != "link to a file not made yet") {
            SettingsStore first(target);
            first.setInt("LevelCompleted", 1);
        }
        c.make(settingsFile());
        {
            SettingsStore store(settingsFile());
            store.setInt("TotalCash", 1500);
            EXPECT_TRUE(store.flush());
        }
        // symlink_status looks at the link itself; replacing it with a regular file would be seen
        // here.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(settingsFile())));
        SettingsStore atTarget(target);
        EXPECT_EQ(atTarget.getInt("TotalCash"), 1500);
        // A 1 shows that the store loaded the target through the link before saving, instead of
        // starting empty.
        EXPECT_EQ(atTarget.getInt("LevelCompleted"),
                  std::string(c.name) == "link to a file not made yet" ? 0 : 1);
        // Temporary files may be left neither beside the link nor beside the target.
        EXPECT_TRUE(namesStartingWith(m_dir.path(), "settings.txt.tmp").empty());
        EXPECT_TRUE(namesStartingWith(elsewhere, "busride-save.txt.tmp").empty());
    }
}

TEST_F(SettingsStoreTest, UnsavedKeysListWhatAFailingSaveWouldLose) {
    const fs::path blocker = m_dir.path() / "blocked";
    writeText(blocker, "not a directory");
    SettingsStore store(blocker / "settings.txt");
    store.setInt("TotalCash", 900);
    store.setInt("LevelCompleted", 2);
    // A key changed twice is listed once, as the set compared below shows.
    store.setInt("LevelCompleted", 3);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.lastFailure().empty());
    EXPECT_EQ(store.unsavedKeys(), (std::set<std::string, std::less<>>{"LevelCompleted", "TotalCash"}));

    // With the plain file out of the way the directory can be created, and a successful save
    // clears both the list and the reason.
    fs::remove(blocker);
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.unsavedKeys().empty());
    EXPECT_TRUE(store.lastFailure().empty());
}

TEST_F(SettingsStoreTest, FailedSaveIsReportedAndRetried) {
    // A plain file where the directory should be: the directory cannot be created.
    const fs::path blocker = m_dir.path() / "blocked";
    writeText(blocker, "not a directory");
    const fs::path file = blocker / "settings.txt";

    LogCapture log;
    SettingsStore store(file);
    store.setInt("TotalCash", 900);
    EXPECT_FALSE(store.flush());
    // The change must stay pending after the failure, or the retry below would have nothing to
    // write.
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(log.contains(LogLevel::Error, "SETTINGS: could not save " + file.string()));

    fs::remove(blocker);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(SettingsStore(file).getInt("TotalCash"), 900);
}

TEST_F(SettingsStoreTest, SaveThatKeepsFailingBacksOffLogsEachCauseOnceAndTellsOnce) {
    const fs::path blocker = m_dir.path() / "data";
    writeText(blocker, "a file where the folder should be");
    const fs::path file = blocker / "settings.txt";
    LogCapture log;
    SettingsStore store(file);
    std::vector<std::string> told;
    store.setSaveFailureHandler([&](const std::string& reason) { told.push_back(reason); });

    // One frame's save at 60 frames a second for 10 seconds.
    double clock = 0;
    // The clock is captured by reference and runs on from call to call: the first run covers 0 to
    // 10 s and the next 10 to 20.
    auto runFrames = [&](double seconds) {
        for (const double end = clock + seconds; clock < end; clock += 1.0 / 60)
            store.saveIfDue(clock);
    };
    store.setInt("TotalCash", 900);
    // The waits double: 1, 2, then 4 seconds after the tries at 0, 1 and 3. The wait after the try
    // at 7 is 8 seconds, so the next one falls at 15, outside this run.
    runFrames(10);
    EXPECT_EQ(store.failedSaves(), 4) << "tries at 0, 1, 3 and 7 seconds";
    EXPECT_EQ(log.count("SETTINGS: could not save"), 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].empty());
    EXPECT_EQ(store.getInt("TotalCash"), 900) << "progress stays in memory";
    // The new value joins the pending save without bringing the try forward.
    store.setInt("TotalCash", 950);
    store.saveIfDue(clock);
    EXPECT_EQ(store.failedSaves(), 4) << "a change while failing waits for the retry";

    // Another cause: the folder is back, but a folder sits where the file goes.
    fs::remove(blocker);
    // Creates the folder and, inside it, a directory named like the settings file. The temporary
    // file can now be written, but a file cannot be renamed over a directory.
    fs::create_directories(file);
    runFrames(10);
    // Only the try at 15 falls between 10 and 20 seconds. Its cause is new, so it is logged, but
    // the run of failures is unbroken and the handler stays silent.
    EXPECT_EQ(store.failedSaves(), 5);
    EXPECT_EQ(log.count("SETTINGS: could not save"), 2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "cannot rename the temporary file"));
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(namesStartingWith(blocker, "settings.txt.tmp-").empty());

    // Fixed: the next retry saves, and a later change is saved in the same frame.
    fs::remove(file);
    // Covers 20 to 40 seconds, long enough for the next retry to fall due.
    runFrames(20);
    EXPECT_EQ(store.failedSaves(), 0);
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(log.contains(LogLevel::Info, "SETTINGS: saved " + file.string() + " again"));
    EXPECT_EQ(SettingsStore(file).getInt("TotalCash"), 950);
    store.setInt("TotalCash", 1000);
    // Success has ended the waiting, so a single call at the current time saves at once.
    store.saveIfDue(clock);
    EXPECT_EQ(SettingsStore(file).getInt("TotalCash"), 1000);

    // A new run of failures tells the player again.
    fs::remove(file);
    // A directory takes the file's place again, which makes the rename fail as before.
    fs::create_directories(file);
    store.setInt("TotalCash", 1100);
    runFrames(1);
    // The save in between ended the first run of failures, so both the handler and the log speak
    // again, even for a cause already seen.
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(log.count("SETTINGS: could not save"), 3);
}

TEST_F(SettingsStoreTest, AnythingButARegularFileIsSetAsideWithoutBlocking) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a pipe with no writer", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = settingsFile();
        c.make(file);
        LogCapture log;
        // Opened on another thread, so that a read that never returns becomes a timeout here
        // instead of hanging the test.
        auto opening = std::async(std::launch::async, [&] { return SettingsStore(file).getInt("Sound", 1); });
        // The future of std::async waits for its thread when destroyed, so a stuck reader has to
        // be released before the test can return.
        if (opening.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Give the stuck reader its end of file so the test can end.
            ::close(::open(file.c_str(), O_WRONLY | O_NONBLOCK));
            FAIL() << "opening the settings blocked";
        }
        EXPECT_EQ(opening.get(), 1);
        EXPECT_TRUE(log.contains(LogLevel::Warning, "SETTINGS: " + file.string() + " is damaged"));
        // Checks the entry itself without following it; what gets renamed is the pipe or the link,
        // not the device it leads to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".damaged-1")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        // Frees the name, so the next case is set aside under number 1 again.
        fs::remove(file.string() + ".damaged-1");
    }
}

TEST_F(SettingsStoreTest, MemoryOnlyStoreKeepsValuesButWritesNoFile) {
    SettingsStore store = SettingsStore::memoryOnly();
    EXPECT_TRUE(store.file().empty());
    store.setInt("LevelNo", 4);
    EXPECT_EQ(store.getInt("LevelNo"), 4);
    // A flush succeeds and clears the pending state even though there is no file to write.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
}

TEST_F(SettingsStoreTest, DamagedFileIsSetAsideAndDefaultsUsed) {
    struct Case {
        const char* name;
        // A std::string, because some contents hold nul bytes that would end a C string early.
        std::string content;
        // A fragment that the warning must contain, so the wording around it may change freely.
        const char* reason;
    };
    // In the binary case the literal is split after \x7f because E is a hex digit and would be
    // taken into the escape. The two range cases lie just one beyond the limits of int32_t,
    // 2147483647 and -2147483648.
    const Case cases[] = {
        {"empty file", "", "empty"},
        {"binary junk",
         "\x7f"
         "ELF\x02\x01\x01\x00\x00\x00"s,
         "unexpected byte 0x7F"},
        {"nul byte in a value", "busride-settings 1\nLevelNo=3\0\nend 1\n"s, "line 2: unexpected byte 0x00"},
        {"windows line ends", "busride-settings 1\r\nLevelNo=3\r\nend 1\r\n", "unexpected byte 0x0D"},
        {"other format", "[settings]\nLevelNo=3\n", "line 1: expected the header"},
        {"newer version", "busride-settings 2\nLevelNo=3\nend 1\n", "unsupported format version \"2\""},
        {"line without value", "busride-settings 1\nLevelNo 3\nend 1\n", "line 2: expected key=value"},
        {"empty key", "busride-settings 1\n=3\nend 1\n", "line 2: empty key"},
        {"value not a number", "busride-settings 1\nLevelNo=three\nend 1\n", "not a whole number"},
        {"value with a space", "busride-settings 1\nLevelNo= 3\nend 1\n", "not a whole number"},
        {"value with a plus", "busride-settings 1\nLevelNo=+3\nend 1\n", "not a whole number"},
        {"empty value", "busride-settings 1\nLevelNo=\nend 1\n", "not a whole number"},
        {"value above 32 bits", "busride-settings 1\nTotalCash=2147483648\nend 1\n",
         "out of the 32-bit range"},
        {"value below 32 bits", "busride-settings 1\nTotalCash=-2147483649\nend 1\n",
         "out of the 32-bit range"},
        {"unknown escape", "busride-settings 1\nLevel\\qNo=3\nend 1\n", "unknown escape"},
        {"short hex escape", "busride-settings 1\nA\\x4=3\nend 1\n", "two hex digits"},
        {"dangling backslash", "busride-settings 1\nA\\\nend 1\n", "backslash at the end"},
        {"repeated key", "busride-settings 1\nLevelNo=3\nLevelNo=4\nend 2\n", "line 3: key repeated"},
        {"header only", "busride-settings 1\n", "no end line"},
        {"cut after a line", "busride-settings 1\nLevelNo=3\n", "no end line"},
        {"cut inside a line", "busride-settings 1\nLevelNo=3\nSou", "cut off"},
        {"cut inside the end line", "busride-settings 1\nLevelNo=3\nend 1", "cut off"},
        {"lines lost", "busride-settings 1\nLevelNo=3\nend 2\n", "counts 2 keys but the file holds 1"},
        {"text after the end", "busride-settings 1\nLevelNo=3\nend 1\nSound=0\n",
         "line 4: text after the end line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = settingsFile();
        writeText(file, c.content);

        LogCapture log;
        {
            SettingsStore store(file);
            // Many of these files hold a well-formed LevelNo=3 before the damage. Getting the
            // default 1 shows that nothing is taken from a file that is damaged anywhere.
            EXPECT_EQ(store.getInt("LevelNo", 1), 1);
            EXPECT_EQ(store.getInt("TotalCash", 200), 200);
            EXPECT_FALSE(store.dirty());
        }
        // One warning tells it all: the file, the reason and where the copy went.
        ASSERT_EQ(log.entries().size(), 1u);
        const LogEntry& line = log.entries().front();
        EXPECT_EQ(line.level, LogLevel::Warning);
        EXPECT_TRUE(line.text.starts_with("SETTINGS: " + file.string())) << line.text;
        EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;

        const fs::path aside = file.string() + ".damaged-1";
        EXPECT_NE(line.text.find(aside.string()), std::string::npos) << line.text;
        EXPECT_FALSE(fs::exists(file));
        // The copy keeps the damaged bytes exactly, so whatever can still be read from it is not
        // lost.
        EXPECT_EQ(readText(aside), c.content);

        // The next save starts a sound file and leaves the kept copy alone.
        {
            SettingsStore store(file);
            store.setInt("LevelNo", 2);
            EXPECT_TRUE(store.flush());
        }
        EXPECT_EQ(SettingsStore(file).getInt("LevelNo"), 2);
        EXPECT_EQ(readText(aside), c.content);

        // Both files go, so that the next case starts without settings and its copy gets number 1.
        fs::remove(file);
        fs::remove(aside);
    }
}

TEST_F(SettingsStoreTest, SetAsideNeverOverwritesAnEarlierOne) {
    const fs::path file = settingsFile();
    // Number 1 is taken before the store ever runs, so the first damage has to move on to 2 and
    // the second to 3.
    writeText(file.string() + ".damaged-1", "kept from long ago");
    writeText(file, "first damage");
    { SettingsStore store(file); }
    writeText(file, "second damage");
    { SettingsStore store(file); }

    // Comparing the whole list also shows that neither a settings file nor a temporary file is
    // left.
    EXPECT_EQ(namesStartingWith(m_dir.path(), "settings.txt"),
              (std::vector<std::string>{"settings.txt.damaged-1", "settings.txt.damaged-2",
                                        "settings.txt.damaged-3"}));
    EXPECT_EQ(readText(file.string() + ".damaged-1"), "kept from long ago");
    EXPECT_EQ(readText(file.string() + ".damaged-2"), "first damage");
    EXPECT_EQ(readText(file.string() + ".damaged-3"), "second damage");
}

TEST_F(SettingsStoreTest, UnreadableFileIsSetAside) {
    // A directory in place of the file opens but cannot be read.
    const fs::path file = settingsFile();
    fs::create_directory(file);
    LogCapture log;
    SettingsStore store(file);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "SETTINGS: " + file.string() + " is damaged"));
    EXPECT_TRUE(fs::is_directory(file.string() + ".damaged-1"));
    // The name is free again after the move, so a normal save works at the same path.
    store.setInt("Sound", 0);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(file).getInt("Sound", 1), 0);
}

TEST_F(SettingsStoreTest, TemporaryFilesOfAnInterruptedSaveAreRemoved) {
    const fs::path file = settingsFile();
    // The suffix imitates a temporary file from a save cut off halfway through its text.
    writeText(file.string() + ".tmp-a1B2c3", "busride-settings 1\nLevelNo=");
    // Lies in the same directory with the same suffix but belongs to another file name, so the
    // cleanup must pass over it.
    writeText(m_dir.path() / "other.txt.tmp-a1B2c3", "not ours");
    LogCapture log;
    SettingsStore store(file);
    // Neither the leftover nor the missing settings file is worth a message: a first start looks
    // the same.
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(namesStartingWith(m_dir.path(), "settings.txt").empty());
    EXPECT_TRUE(fs::exists(m_dir.path() / "other.txt.tmp-a1B2c3"));
}

// A writer killed at any moment must leave the file holding one whole saved state: here a child saves
// generation after generation of 50 keys that all hold the generation number, and is killed at a
// random instant. Every reader afterwards sees no file or one generation, never a mix or a damaged file.
TEST_F(SettingsStoreTest, KilledWriterLeavesOneWholeStateNeverAMix) {
    constexpr int kKeys = 50;
    constexpr int kRounds = 100;
    const fs::path file = settingsFile();
    auto keyName = [](int i) { return "key" + std::to_string(i); };

    // The fixed seed repeats the delays of 0 to 2999 microseconds, but where in a save each kill
    // lands still depends on the scheduler.
    Random random(20240607);
    int32_t lastGeneration = 0;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child never leaves this block: it loops until killed, or ends through _exit.
        // Returning would run the rest of the test twice, and destroying the fixture would delete
        // the directory under the parent.
        if (pid == 0) {
            SettingsStore store(file);
            // Continues from the generation on disk, so the numbers rise across rounds and a step
            // back can be noticed.
            int32_t generation = store.getInt(keyName(0));
            for (;;) {
                ++generation;
                for (int i = 0; i < kKeys; ++i)
                    store.setInt(keyName(i), generation);
                // A failed save ends the child with an exit code and not a signal, which the
                // parent's status check reports.
                if (!store.flush()) ::_exit(2);
            }
        }
        ::usleep(static_cast<useconds_t>(random.range(0, 3000)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone; reading earlier could meet a writer still at work.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own";

        LogCapture log;
        SettingsStore reader(file);
        ASSERT_TRUE(log.entries().empty()) << "round " << round << ": " << log.entries().front().text;
        // Key 0 sets the generation that the other keys are compared with; 0 means that no save
        // was finished yet.
        const int32_t generation = reader.getInt(keyName(0), 0);
        for (int i = 0; i < kKeys; ++i) {
            // Before the first save the keys are absent and fall back to 0. Afterwards the
            // fallback is -1, so a missing key fails the comparison: at generation 12, each of the
            // 50 keys must hold 12.
            ASSERT_EQ(reader.getInt(keyName(i), generation == 0 ? 0 : -1), generation)
                << "round " << round << ", " << keyName(i);
        }
        // Equal is allowed, since a child may be killed before it finishes a single save.
        ASSERT_GE(generation, lastGeneration) << "round " << round << ": a saved state went back";
        lastGeneration = generation;
    }
    // Without this the test would pass even if every kill came before the first save and no state
    // was ever compared.
    EXPECT_GT(lastGeneration, 0) << "the writer never finished a save";
    EXPECT_TRUE(namesStartingWith(m_dir.path(), "settings.txt.damaged").empty());
}

}  // namespace
}  // namespace br
