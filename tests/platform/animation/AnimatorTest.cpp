#include "platform/animation/Animator.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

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
    a.setFloat("isOpen", 0);
    EXPECT_TRUE(a.getBool("isOpen"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"isOpen\""));
}

TEST(Animator, TriggerStaysSetUntilConsumedOrReset) {
    Engine engine;
    auto& a = engine.createObject("truck").addComponent<Animator>();
    a.setTrigger("SliderClose");
    engine.frame(0.02);
    EXPECT_TRUE(a.isTriggerSet("SliderClose"));  // no rule uses it
    EXPECT_TRUE(a.consumeTrigger("SliderClose"));
    EXPECT_FALSE(a.consumeTrigger("SliderClose"));
    a.setTrigger("SliderClose");
    a.resetTrigger("SliderClose");
    EXPECT_FALSE(a.isTriggerSet("SliderClose"));
}

TEST(Animator, StateFollowsTheFirstRuleThatHoldsAfterEachFrame) {
    using Test = AnimatorCondition::Test;
    Engine engine;
    auto& a = engine.createObject("passenger").addComponent<Animator>();
    a.addStateRule({"lying", {{"isDeath", Test::IsTrue}}});
    a.addStateRule({"sitting", {{"sit", Test::IsTrue}}});
    a.addStateRule({"running", {{"isRunning", Test::IsTrue}, {"Speed", Test::Greater, 0.5f}}});
    a.addStateRule({"walking", {{"walk", Test::IsTrue}}});
    a.addStateRule({"fighting", {{"fight", Test::Triggered}}});
    a.setState("idle");

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* state;
    };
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

    Engine other;
    auto& b = other.createObject("animal").addComponent<Animator>();
    b.addStateRule({"fighting", {{"fight", Test::Triggered}}});
    b.setTrigger("fight");
    other.frame(0.02);
    EXPECT_EQ(b.state(), "fighting");
    EXPECT_FALSE(b.isTriggerSet("fight"));  // the rule used it up
}

}  // namespace
}  // namespace br
