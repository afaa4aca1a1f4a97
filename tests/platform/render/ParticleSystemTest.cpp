/*
 * Checks when an effect counts as playing, as time passes and as its object is switched off and
 * on. The clock is the engine's scaled time, so a time scale of 0 holds a run open however long
 * the frames go on.
 */
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::advance;

TEST(ParticleSystem, OneRunStopsAfterItsDurationInGameTimeALoopGoesOn) {
    Engine engine;
    auto& confetti = engine.createObject("confetti").addComponent<ParticleSystem>();
    auto& rain = engine.createObject("rain").addComponent<ParticleSystem>();
    confetti.setDuration(2);
    rain.setDuration(1);
    rain.setLoop(true);
    confetti.play();
    rain.play();
    engine.setTimeScale(0);
    advance(engine, 5);
    EXPECT_TRUE(confetti.isPlaying());
    engine.setTimeScale(1);
    // 2.1 s outlasts the single 2 s run, while the 1 s loop has wrapped and its elapsed time is
    // below 1 again.
    advance(engine, 2.1);
    EXPECT_FALSE(confetti.isPlaying());
    EXPECT_TRUE(rain.isPlaying());
    EXPECT_LT(rain.elapsed(), 1);
    rain.stop();
    EXPECT_FALSE(rain.isPlaying());
}

TEST(ParticleSystem, SwitchingOffStopsItAndPlayOnWakeRestartsIt) {
    Engine engine;
    auto& o = engine.createObject("sparks");
    auto& p = o.addComponent<ParticleSystem>();
    p.setPlayOnWake(true);
    p.setLoop(true);
    p.play();
    o.setActive(false);
    EXPECT_FALSE(p.isPlaying());
    p.play();
    EXPECT_FALSE(p.isPlaying()) << "an effect that is switched off does not play";
    // The call to play() was refused while the object was off, so this start comes from
    // play-on-wake.
    o.setActive(true);
    EXPECT_TRUE(p.isPlaying());
}

}  // namespace
}  // namespace br
