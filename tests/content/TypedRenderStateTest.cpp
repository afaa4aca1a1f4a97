#include <gtest/gtest.h>

#include <string>

#include "content/SceneKit.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sky.h"
#include "support/SceneFixture.h"

namespace br {
namespace {

// The game's figures speak of what they do in states and parameters of their own words; the
// content's figure animator reads them as the action the renderer poses.
TEST(TypedRenderState, AFigureAnimatorReadsTheGamesWordsAsTheAction) {
    Engine engine;
    Animator& a = SceneKit::figureAnimator(engine.createObject("figure"));
    EXPECT_EQ(a.figureAction(), FigureAction::Standing);
    struct Case {
        const char* state;
        FigureAction action;
    };
    for (const Case c : {Case{"walking", FigureAction::Walking}, Case{"Sitting", FigureAction::Sitting},
                         Case{"sit_idle", FigureAction::Sitting}, Case{"run", FigureAction::Running},
                         Case{"lying", FigureAction::Lying}, Case{"standing", FigureAction::Standing},
                         Case{"idle", FigureAction::Standing}, Case{"walkandrun", FigureAction::Running}}) {
        a.setState(c.state);
        EXPECT_EQ(a.figureAction(), c.action) << c.state;
    }
    a.setState("");
    a.setBool("isWalking", true);
    EXPECT_EQ(a.figureAction(), FigureAction::Walking);
    a.setBool("isWalking", false);
    a.setFloat("Speed", 4);
    EXPECT_EQ(a.figureAction(), FigureAction::Running);
}

// The gameplay scene's skies and weather effects carry their weather as typed state, so the
// renderer needs no names to tint the sky and thicken the air.
TEST(TypedRenderState, TheGameplaySkiesAndWeatherCarryTheirWeather) {
    test::SceneFixture game;
    game.loadGameplay(1, 0);
    struct Case {
        const char* object;
        bool sky;  // a Sky component, else a particle effect
        SkyWeather weather;
    };
    const Case cases[] = {
        {"SimpleSkyBox", true, SkyWeather::Clear},         {"RainSkyBox", true, SkyWeather::Rain},
        {"SnowFallSkyBox", true, SkyWeather::Snow},        {"RainObj", false, SkyWeather::Rain},
        {"SnowFallObj", false, SkyWeather::Snow},          {"SandStorm", false, SkyWeather::Sandstorm},
        {"RainInside", false, SkyWeather::Rain},           {"SandstormInside", false, SkyWeather::Sandstorm},
        {"CheckpointParticles", false, SkyWeather::Clear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        SceneObject* o = game.find(c.object);
        ASSERT_NE(o, nullptr);
        if (c.sky) {
            const Sky* sky = o->getComponent<Sky>();
            ASSERT_NE(sky, nullptr);
            EXPECT_EQ(sky->weather(), c.weather);
        } else {
            const ParticleSystem* p = o->getComponent<ParticleSystem>();
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->weather(), c.weather);
        }
    }
}

}  // namespace
}  // namespace br
