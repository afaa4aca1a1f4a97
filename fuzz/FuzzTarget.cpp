// One libFuzzer target: BUSRIDE_FUZZ_CHECK names the check of FuzzChecks.h it runs.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Looked up once, at the first input, and kept for the rest of the run.
    static const br::fuzz::Check* const check = br::fuzz::findCheck(BUSRIDE_FUZZ_CHECK);
    if (!check) {
        std::fprintf(stderr, "no check named \"%s\"\n", BUSRIDE_FUZZ_CHECK);
        std::abort();
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto finding = check->run(input)) {
        // abort() is how libFuzzer learns of a finding, so the sentence goes to stderr before it.
        std::fprintf(stderr, "%s: %s\n", check->name, finding->c_str());
        std::abort();
    }
    return 0;
}
