/*
 * Feeds a simulated player made-up button wants and bus states, mostly at 60 frames a second, and
 * checks that what comes out has human limits. One instance is kept through each run, because its
 * answers depend on earlier calls and on the time passed in, which only moves forward. Wants go
 * through the thumbs, bus states through the eyes, and the last test compares the derived driving
 * settings with the expert's defaults.
 */
#include "autoplay/NoviceDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace br;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Press {
    int button;  // 0 race, 1 brake, 2 left, 3 right
    double at;
};

// Lets the checks loop over the buttons by index; anything other than 0 to 2 reads as right.
bool isDown(const DrivingButtons& b, int button) {
    return button == 0 ? b.race : button == 1 ? b.brake : button == 2 ? b.left : b.right;
}

// Wants that change every frame, in turns, must come out as a thumb can press them.
TEST(NoviceThumbs, PressesAreHeldTheirShortestTimeAFewASecondAndNeverAgainstTheirPartner) {
    const NoviceSettings settings;
    const struct {
        const char* name;
        DrivingButtons (*wanted)(int frame);
    } cases[] = {
        {"steering flicked every frame",
         [](int f) {
             return DrivingButtons{false, false, f % 2 == 0, f % 2 == 1};
         }},
        {"race and brake every frame",
         [](int f) {
             return DrivingButtons{f % 2 == 0, f % 2 == 1, false, false};
         }},
        {"everything on and off",
         [](int f) {
             const bool on = f % 2 == 0;
             return DrivingButtons{on, !on, on, !on};
         }},
        {"a tap a frame long",
         [](int f) {
             // Race is wanted for one frame in 30 and right for one in 45, so both fall together
             // on frames 0, 90, 180 and so on. The want is gone after 1/60 s, yet the press must
             // still last its shortest time.
             return DrivingButtons{f % 30 == 0, false, false, f % 45 == 0};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NoviceDriver novice({}, settings);
        DrivingButtons before;
        std::vector<double> downAt(4, -1);
        std::vector<double> presses;
        for (int f = 0; f < 600; ++f) {
            // Computed from the frame number rather than summed, so rounding errors do not build
            // up over the run.
            const double now = f * kFrame;
            const DrivingButtons b = novice.thumbs(c.wanted(f), now);
            EXPECT_FALSE(b.left && b.right) << "at " << now;
            EXPECT_FALSE(b.race && b.brake) << "at " << now;
            for (int i = 0; i < 4; ++i) {
                if (isDown(b, i) && !isDown(before, i)) {
                    downAt[i] = now;
                    presses.push_back(now);
                }
                if (!isDown(b, i) && isDown(before, i)) {
                    EXPECT_GE(now - downAt[i], settings.shortestPress - 1e-9) << "button " << i;
                }
            }
            before = b;
        }
        // Without this, a novice who never pressed anything would pass every other check.
        EXPECT_FALSE(presses.empty());
        // A sliding window: with a limit of 3, press 3 is compared with press 0, press 4 with
        // press 1, and each pair must lie a full second apart.
        for (size_t i = settings.pressesPerSecond; i < presses.size(); ++i)
            EXPECT_GE(presses[i] - presses[i - settings.pressesPerSecond], 1.0 - 1e-9)
                << "more than " << settings.pressesPerSecond << " presses within a second";
    }
}

TEST(NoviceThumbs, AHeldWantIsPressedAndHeldAndLetGoOnceTheWantGoes) {
    NoviceDriver novice({}, {});
    DrivingButtons want;
    want.race = true;
    EXPECT_TRUE(novice.thumbs(want, 0).race);
    EXPECT_TRUE(novice.thumbs(want, 5).race);
    EXPECT_FALSE(novice.thumbs({}, 5.01).race);
}

TEST(NoviceEyes, TheBusIsTakenInAReactionTimeLateButItsSteeringAtOnce) {
    const NoviceSettings settings;
    NoviceDriver novice({}, settings);
    // The bus drives along +Z at 10 m/s and turns its wheels at 10 degrees a second.
    for (int f = 0; f < 300; ++f) {
        const double now = f * kFrame;
        BusView bus;
        bus.position = {0, 0, static_cast<float>(10 * now)};
        bus.speed = 10;
        bus.steerDegrees = static_cast<float>(10 * now);
        // At one moment of the run the bus jumps sideways: the novice notices it late.
        if (now >= 2) bus.position.x = 3;
        const BusView seen = novice.perceive(bus, now);
        EXPECT_FLOAT_EQ(seen.steerDegrees, bus.steerDegrees);
        // Reckoned on along its way, the place along the road stays about right.
        if (now > 0.5) {
            // At 10 m/s a view 0.1 s old would lag by 1 m, so 0.2 m is met only if the delay is
            // made up for.
            EXPECT_NEAR(seen.position.z, bus.position.z, 0.2f) << now;
        }
        // Between the shortest and longest reaction either position is accepted; the extra frame
        // below allows for the bus being looked at only once a frame.
        if (now >= 2 && now < 2 + settings.reactionMin) {
            EXPECT_FLOAT_EQ(seen.position.x, 0) << now;
        }
        if (now >= 2 + settings.reactionMax + kFrame) {
            EXPECT_FLOAT_EQ(seen.position.x, 3) << now;
        }
    }
}

TEST(NoviceEyes, TheLaneHeldSwaysWithinItsError) {
    NoviceSettings settings;
    settings.laneError = 0.5f;
    NoviceDriver novice({}, settings);
    float widest = 0;
    for (double t = 0; t < 30; t += 0.1)
        widest = std::max(widest, std::fabs(novice.aimOffset(t)));
    EXPECT_LE(widest, 0.5f);
    EXPECT_GT(widest, 0.4f) << "the aim is never quite on the middle";
}

TEST(NoviceDriving, SeesLessFarBrakesLaterAndToleratesMoreOnTheWheel) {
    const DriverSettings expert;
    const NoviceSettings settings;
    const DriverSettings d = NoviceDriver::driving(expert, settings);
    EXPECT_FLOAT_EQ(d.bendHorizon, settings.sightDistance);
    EXPECT_LT(d.bendHorizon, expert.bendHorizon);
    // Planning to brake harder means starting later: from 10 m/s, 1 m/s² needs 50 m but 2 m/s²
    // only 25 m.
    EXPECT_GT(d.plannedDeceleration, expert.plannedDeceleration);
    EXPECT_GT(d.steerDeadband, expert.steerDeadband);
}

}  // namespace
