#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FuzzChecks.h"

namespace br {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The seeds of a fuzz target and every input a fuzzing run found at fault, kept under fuzz/.
std::vector<fs::path> keptInputs(std::string_view check) {
    std::vector<fs::path> files;
    for (const char* folder : {"seeds", "regressions"}) {
        const fs::path dir = fs::path(BUSRIDE_FUZZ_DIR) / folder / check;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

// Each kept input runs through the same check as under the fuzzer: a crash, a sanitizer report or
// a broken property fails here too, so a fixed fault stays fixed.
TEST(FuzzInputs, EveryKeptInputPassesItsCheck) {
    for (const auto& check : fuzz::kChecks) {
        for (const auto& file : keptInputs(check.name)) {
            const auto finding = check.run(readAll(file));
            EXPECT_FALSE(finding) << file.string() << ": " << finding.value_or("");
        }
    }
}

// The shipped data files are the fuzzers' starting points; they must pass the checks as they are.
TEST(FuzzInputs, ShippedFilesPassTheLoaderChecks) {
    const fs::path assets = BUSRIDE_ASSETS_DIR;
    std::vector<std::pair<std::string_view, fs::path>> files{{"fleet", assets / "buses.json"},
                                                             {"ads_config", assets / "ads.json"}};
    for (const auto& entry : fs::directory_iterator(assets / "levels")) files.emplace_back("level", entry.path());
    for (const auto& [name, file] : files) {
        const fuzz::Check* check = fuzz::findCheck(name);
        ASSERT_NE(check, nullptr) << name;
        const auto finding = check->run(readAll(file));
        EXPECT_FALSE(finding) << file.string() << ": " << finding.value_or("");
    }
}

}  // namespace
}  // namespace br
