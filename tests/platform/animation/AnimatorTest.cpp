/*
 * Checks how an animator stores typed parameters and what it derives from them: a current state,
 * an open amount for renderers and an action for a figure. The tests put an Animator on a scene
 * object, write parameters and read the result back. Where state rules or open conditions are
 * involved, a frame runs between the write and the check, while parameters and the figure action
 * are read without one. Each test builds its own engine, so no parameter or trigger carries over
 * to the next.
 */
#include "platform/animation/Animator.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace br {
namespace {

TEST(Animator, ParametersReadBackByTypeAndUnsetOnesReadZero) {
    Engine engine;
    auto& a = engine.createObject("figure").addComponent<Animator>();
    EXPECT_FALSE(a.getBool("walk"));
    EXPECT_EQ(a.getFloat("Speed"), 0);
    EXPECT_EQ(a.getInteger("n"), 0);
    a.setBool("walk", true);
    a.setFloat("Speed", 0.75f);
    a.setInteger("n", -3);
    EXPECT_TRUE(a.getBool("walk"));
    EXPECT_FLOAT_EQ(a.getFloat("Speed"), 0.75f);
    EXPECT_EQ(a.getInteger("n"), -3);
    // A name read as another type is not that parameter.
    EXPECT_EQ(a.getFloat("walk"), 0);
}

TEST(Animator, WritingAParameterAsAnotherTypeIsIgnoredWithAWarning) {
    Engine engine;
    LogCapture log;
    auto& a = engine.createObject("door").addComponent<Animator>();
    a.setBool("isOpen", true);
    // Zero is the telling value here: had the write gone through, the flag would read false at the
    // next check.
    a.setFloat("isOpen", 0);
    EXPECT_TRUE(a.getBool("isOpen"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"isOpen\""));
}

TEST(Animator, TriggerStaysSetUntilConsumedOrReset) {
    Engine engine;
    auto& a = engine.createObject("truck").addComponent<Animator>();
    a.setTrigger("SliderClose");
    // No rule asks for this trigger, so a passing frame must leave it set.
    engine.frame(0.02);
    EXPECT_TRUE(a.isTriggerSet("SliderClose"));  // no rule uses it
    EXPECT_TRUE(a.consumeTrigger("SliderClose"));
    // The first consume returned true and cleared the trigger, so a second one finds nothing to
    // use up.
    EXPECT_FALSE(a.consumeTrigger("SliderClose"));
    a.setTrigger("SliderClose");
    a.resetTrigger("SliderClose");
    EXPECT_FALSE(a.isTriggerSet("SliderClose"));
}

TEST(Animator, StateFollowsTheFirstRuleThatHoldsAfterEachFrame) {
    using Test = AnimatorCondition::Test;
    Engine engine;
    auto& a = engine.createObject("passenger").addComponent<Animator>();
    // The order of these calls is the priority. When several rules hold, the one added earliest
    // decides the state, so moving a rule changes the outcome of the steps below.
    a.addStateRule({"lying", {{"isDeath", Test::IsTrue}}});
    a.addStateRule({"sitting", {{"sit", Test::IsTrue}}});
    a.addStateRule({"running", {{"isRunning", Test::IsTrue}, {"Speed", Test::Greater, 0.5f}}});
    a.addStateRule({"walking", {{"walk", Test::IsTrue}}});
    a.addStateRule({"fighting", {{"fight", Test::Triggered}}});
    // No rule leads to "idle", so it stands for a state set by hand, which must survive frames in
    // which no rule holds.
    a.setState("idle");

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* state;
    };
    // The steps build on each other, since nothing is reset between rows. "walk" stays true from
    // the second row on, which is why isRunning without enough Speed still gives "walking", and
    // why each later state has to win over rules that also hold.
    const Step steps[] = {
        {"nothing set keeps the state", [] {}, "idle"},
        {"walk", [&] { a.setBool("walk", true); }, "walking"},
        {"running needs both conditions", [&] { a.setBool("isRunning", true); }, "walking"},
        {"fast enough", [&] { a.setFloat("Speed", 0.9f); }, "running"},
        {"sit outranks walking", [&] { a.setBool("sit", true); }, "sitting"},
        {"knocked over outranks all", [&] { a.setBool("isDeath", true); }, "lying"},
    };
    for (const Step& s : steps) {
        s.change();
        engine.frame(0.02);
        EXPECT_EQ(a.state(), s.state) << s.what;
    }

    // A fresh animator is needed because the first one still has isDeath set, and its "lying" rule
    // would win before the trigger rule was reached.
    Engine other;
    auto& b = other.createObject("animal").addComponent<Animator>();
    b.addStateRule({"fighting", {{"fight", Test::Triggered}}});
    b.setTrigger("fight");
    other.frame(0.02);
    EXPECT_EQ(b.state(), "fighting");
    EXPECT_FALSE(b.isTriggerSet("fight"));  // the rule used it up
}

// The open amount is the renderer's: the animator writes it to its own renderers while its open
// conditions hold, and leaves a child with an animator of its own and an animator without
// conditions alone.
TEST(Animator, OpenConditionsWriteTheOpenAmountOfItsOwnRenderers) {
    Engine engine;
    SceneObject& gate = engine.createObject("gate");
    MeshRenderer& boom = gate.addComponent<MeshRenderer>();
    SceneObject& arm = engine.createObject("arm", &gate);
    MeshRenderer& armLook = arm.addComponent<MeshRenderer>();
    SceneObject& flap = engine.createObject("flap", &gate);
    MeshRenderer& flapLook = flap.addComponent<MeshRenderer>();
    flap.addComponent<Animator>();  // no conditions: leaves its renderer alone
    // Neither 0 nor 1, the two values the gate's animator writes, so any write to the flap would
    // show.
    flapLook.setOpenAmount(0.5f);
    auto& a = gate.addComponent<Animator>();
    // Both conditions must hold together: the grill is on and power is above 1.
    a.setOpenWhen(
        {{"isGrillOn", AnimatorCondition::Test::IsTrue}, {"power", AnimatorCondition::Test::Greater, 1}});

    struct Case {
        bool on;
        float power;
        float open;
    };
    // The rows go open, closed by power, closed by the flag, open again, so both directions are
    // seen on the same renderers and each condition is shown to close them by itself.
    for (const Case c : {Case{true, 2, 1}, Case{true, 0, 0}, Case{false, 2, 0}, Case{true, 3, 1}}) {
        a.setBool("isGrillOn", c.on);
        a.setFloat("power", c.power);
        engine.frame(1.0 / 60);
        EXPECT_EQ(a.openNow(), c.open == 1);
        // The renderer on the animator's own object and the one on its child must both follow.
        EXPECT_EQ(boom.openAmount(), c.open);
        EXPECT_EQ(armLook.openAmount(), c.open);
        EXPECT_EQ(flapLook.openAmount(), 0.5f) << "the nearer animator owns the flap";
    }
}

// Without a map the figure shows the action set on it; with one, the state's words come first,
// then the flags, then the speed.
TEST(Animator, TheFigureActionMapReadsStateThenFlagsThenSpeed) {
    Engine engine;
    auto& a = engine.createObject("figure").addComponent<Animator>();
    EXPECT_EQ(a.figureAction(), FigureAction::Standing);
    a.setFigureAction(FigureAction::Sitting);
    EXPECT_EQ(a.figureAction(), FigureAction::Sitting);

    auto map = std::make_shared<FigureActionMap>();
    map->stateWords = {{"sit", FigureAction::Sitting}, {"walk", FigureAction::Walking}};
    map->flags = {{"hurry", FigureAction::Running}};
    map->speeds = {"pace"};
    a.setFigureActions(map);
    struct Case {
        const char* state;
        bool hurry;
        float pace;
        FigureAction action;
    };
    // Each row sets all three inputs, so rows don't depend on their order. In the first two, the
    // flag and a pace of 9 would both give Running, so any other answer proves that the state was
    // read first. An empty state is what lets the flag and the speed be looked at.
    const Case cases[] = {
        {"Walking", true, 9, FigureAction::Walking},  // the state first, matched in any case
        {"idle", true, 9, FigureAction::Standing},    // a state without a word stands
        {"", true, 0, FigureAction::Running},         // no state: the flag
        {"", false, 3, FigureAction::Running},        // then the speed: over 2.5 runs
        {"", false, -1, FigureAction::Walking},       // backwards too
        {"", false, 0.05f, FigureAction::Standing},
    };
    for (const Case& c : cases) {
        a.setState(c.state);
        a.setBool("hurry", c.hurry);
        a.setFloat("pace", c.pace);
        EXPECT_EQ(a.figureAction(), c.action)
            << "state \"" << c.state << "\" hurry " << c.hurry << " pace " << c.pace;
    }
}

}  // namespace
}  // namespace br
