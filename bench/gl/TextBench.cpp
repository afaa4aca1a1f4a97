// The HUD's text without a GPU: laying out and drawing a text that changes every frame (the
// objective typing out a letter a frame, the speedometer), with the font's glyphs already kept and
// from a freshly opened font. The first is what a frame pays; target: well under 0.1 ms a text.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "backends/gl/ui/Font.h"

namespace {

using namespace br;

constexpr const char* kObjective = "PICK PASSENGER THEN DROP THEM TO SPECIFIC DESTINATION";

const std::string& fontBytes() {
    static const std::string bytes = [] {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// A new text each iteration, as the objective types out: its glyphs are kept after the first.
void BM_TypingTextWithGlyphsKept(benchmark::State& state) {
    Font font;
    if (!font.load(fontBytes())) return state.SkipWithError("no DejaVu Sans Bold");
    const int px = static_cast<int>(state.range(0));
    const std::string text = kObjective;
    size_t n = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(font.render(std::string_view(text).substr(0, n), px));
        n = n % text.size() + 1;
    }
}
BENCHMARK(BM_TypingTextWithGlyphsKept)->Arg(20)->Arg(48)->Unit(benchmark::kMicrosecond);

// The same with nothing kept: a font opened for the one text.
void BM_TextFromAFreshFont(benchmark::State& state) {
    const int px = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Font font;
        font.load(fontBytes());
        benchmark::DoNotOptimize(font.render(kObjective, px));
    }
}
BENCHMARK(BM_TextFromAFreshFont)->Arg(20)->Arg(48)->Unit(benchmark::kMicrosecond);

// The HUD measures each text before drawing it, and again when it must fit it or wrap it.
void BM_MeasureAndWrap(benchmark::State& state) {
    Font font;
    if (!font.load(fontBytes())) return state.SkipWithError("no DejaVu Sans Bold");
    for (auto _ : state) {
        benchmark::DoNotOptimize(font.measure(kObjective, 20));
        benchmark::DoNotOptimize(font.wrap(kObjective, 20, 200));
    }
}
BENCHMARK(BM_MeasureAndWrap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
