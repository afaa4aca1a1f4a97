/*
 * Checks the synthesised sounds by measuring their samples: name lookup, length, loudness, the
 * seam of looping clips and the cap on long requests. A length of 0 passed to make asks for the
 * kind's default length, which the loudness and loop tests rely on.
 */
#include "art/ClipSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace br {
namespace {

// Root mean square, the loudness measure: samples 300 and -300 give sqrt(180000 / 2) = 300.
// Summing in double matters, as two full-scale squares already overflow a 32-bit int. An empty
// clip gives 0 and so counts as silent.
double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s)
        sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(ClipSynth, ClipNamesPickTheirSound) {
    struct Case {
        const char* name;
        ClipKind kind;
    };
    const Case cases[] = {{"engine", ClipKind::Engine},
                          {"horn", ClipKind::Horn},
                          {"click", ClipKind::Click},
                          {"door", ClipKind::Door},
                          {"DoorOpenClose", ClipKind::Door},
                          {"shutter", ClipKind::Shutter},
                          {"typing", ClipKind::Typing},
                          {"counting", ClipKind::Counting},
                          {"walkieTalkie", ClipKind::RadioStatic},
                          {"rain", ClipKind::Rain},
                          {"footsteps", ClipKind::Footsteps},
                          {"complete", ClipKind::Jingle},
                          {"menuMusic", ClipKind::MenuMusic},
                          {"music1", ClipKind::RadioTrack1},
                          {"radio2", ClipKind::RadioTrack2},
                          {"stopBell", ClipKind::Bell},
                          {"bump", ClipKind::Thud},
                          {"alert", ClipKind::Beep}};
    for (const Case& c : cases)
        EXPECT_EQ(ClipSynth::kindFor(c.name), c.kind) << c.name;
}

TEST(ClipSynth, EverySoundIsAudibleOfItsLength) {
    // Walks the enum by number, so Beep has to stay the last kind; one added after it would go
    // untested.
    for (int k = 0; k <= static_cast<int>(ClipKind::Beep); ++k) {
        const auto kind = static_cast<ClipKind>(k);
        const float seconds = ClipSynth::defaultLength(kind);
        const std::vector<int16_t> pcm = ClipSynth::make(kind, 0);
        const double length = static_cast<double>(pcm.size()) / ClipSynth::kSampleRate;
        // Loops lose a few hundredths to the cross-fade that joins their ends.
        EXPECT_NEAR(length, seconds, 0.12) << k;
        // About one percent of the 16-bit full scale of 32767.
        EXPECT_GT(rms(pcm), 300) << "sound " << k << " is silent";
    }
}

TEST(ClipSynth, LoopsJoinWithoutAClick) {
    // The step from the last sample to the first must be no bigger than steps inside the loop.
    for (ClipKind kind : {ClipKind::Engine, ClipKind::Rain, ClipKind::RadioStatic, ClipKind::MenuMusic,
                          ClipKind::RadioTrack1, ClipKind::RadioTrack2}) {
        const std::vector<int16_t> pcm = ClipSynth::make(kind, 0);
        int biggest = 0;
        // The samples are promoted to int before subtracting, so even a jump from -32768 to 32767
        // is measured as 65535 without wrapping.
        for (size_t i = 1; i < pcm.size(); ++i)
            biggest = std::max(biggest, std::abs(pcm[i] - pcm[i - 1]));
        // When the clip repeats, the last sample is followed by the first, so this is the step
        // heard at the seam. The slack of 200 below allows a seam slightly rougher than the loop's
        // own steepest step.
        const int wrap = std::abs(pcm.front() - pcm.back());
        EXPECT_LE(wrap, biggest + 200) << static_cast<int>(kind);
    }
}

TEST(ClipSynth, ClipsFollowTheLengthAsked) {
    const auto two = ClipSynth::make(ClipKind::Horn, 2.0f);
    EXPECT_NEAR(static_cast<double>(two.size()) / ClipSynth::kSampleRate, 2.0, 0.01);
    // Absurd lengths are capped rather than eating memory.
    const auto huge = ClipSynth::make(ClipKind::Rain, 1e6f);
    // Uncapped, a million seconds would need a million times the sample rate in samples, at two
    // bytes apiece; the bound accepts at most 61 seconds.
    EXPECT_LE(huge.size(), static_cast<size_t>(61 * ClipSynth::kSampleRate));
}

}  // namespace
}  // namespace br
