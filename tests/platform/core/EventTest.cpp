/*
 * Checks an event whose handler list changes while it is being raised, connections that own a
 * subscription, and methods bound to targets that may die. A table case sets up handlers A and B,
 * raises twice and compares the letters written: the first raise shows what a change does at once,
 * the second what is left in the list. A removed handler is not called again, even later in the
 * same raise or in an outer one, and an added handler waits for the next raise.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Bind.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace br {
namespace {

// Two handlers, A then B, each writing its letter; a case changes the list from inside A or B.
struct Fixture {
    Event<> event;
    std::string log;
    // Handlers read these ids through the fixture when they run, because add() has not returned
    // the id yet when the lambda is made. The fixture must therefore stay where it is once setup
    // has run.
    Event<>::Id a = 0, b = 0;
    std::optional<Connection> bConnection;
    // Above zero while A is raising the event from within a raise; it stops A from nesting without
    // end.
    int depth = 0;
    bool done = false;
};

struct ChangeCase {
    const char* name;
    // Adds A and B (with whatever A or B does besides logging).
    std::function<void(Fixture&)> setup;
    const char* firstRaise;
    const char* secondRaise;
};

void addPlain(Fixture& f, char letter, Event<>::Id& id) {
    // The letter is copied, since the parameter is gone when addPlain returns; the fixture is
    // captured by reference so that the handlers share one log.
    id = f.event.add([&f, letter] { f.log += letter; });
}

const ChangeCase kChangeCases[] = {
    {"NothingChanges",
     [](Fixture& f) {
         addPlain(f, 'A', f.a);
         addPlain(f, 'B', f.b);
     },
     "AB", "AB"},
    {"HandlerRemovesItself",
     [](Fixture& f) {
         f.a = f.event.add([&f] {
             f.log += 'A';
             f.event.remove(f.a);
         });
         addPlain(f, 'B', f.b);
     },
     "AB", "B"},
    {"HandlerRemovesOneNotYetCalled",
     [](Fixture& f) {
         f.a = f.event.add([&f] {
             f.log += 'A';
             f.event.remove(f.b);
         });
         addPlain(f, 'B', f.b);
     },
     "A", "A"},
    {"HandlerRemovesOneAlreadyCalled",
     [](Fixture& f) {
         addPlain(f, 'A', f.a);
         f.b = f.event.add([&f] {
             f.log += 'B';
             f.event.remove(f.a);
         });
     },
     "AB", "B"},
    {"HandlerAddedDuringRaiseWaitsForTheNext",
     [](Fixture& f) {
         f.a = f.event.add([&f] {
             f.log += 'A';
             // The exchange sets the flag and returns its old value, so C is added in the first
             // raise and not again in the second.
             if (std::exchange(f.done, true)) return;
             f.event.add([&f] { f.log += 'C'; });
         });
         addPlain(f, 'B', f.b);
     },
     "AB", "ABC"},
    {"HandlerClearsTheEvent",
     [](Fixture& f) {
         f.a = f.event.add([&f] {
             f.log += 'A';
             f.event.clear();
         });
         addPlain(f, 'B', f.b);
     },
     "A", ""},
    {"HandlerDropsTheConnectionOfOneNotYetCalled",
     [](Fixture& f) {
         f.a = f.event.add([&f] {
             f.log += 'A';
             // Emptying the optional destroys the connection, which takes B off the list before
             // the raise reaches it.
             f.bConnection.reset();
         });
         f.bConnection.emplace(f.event.connect([&f] { f.log += 'B'; }));
     },
     "A", "A"},
    {"HandlerRaisesTheEventAgain",
     [](Fixture& f) {
         f.a = f.event.add([&f] {
             f.log += 'A';
             // The first raise runs A, whose inner raise runs A and B, and then goes on to its own
             // B: AABB. In the second raise `done` is already set, so A does not nest and the
             // result is AB.
             if (f.depth > 0 || std::exchange(f.done, true)) return;
             ++f.depth;
             f.event.raise();
             --f.depth;
         });
         addPlain(f, 'B', f.b);
     },
     "AABB", "AB"},
    {"InnerRaiseSeesRemovalFromOuter",
     [](Fixture& f) {
         // A removes B and then raises again: neither raise may call B.
         f.a = f.event.add([&f] {
             f.log += 'A';
             if (f.depth > 0) return;
             // The second raise removes the same id again, which has no effect; A still nests
             // once, because depth is back at 0.
             f.event.remove(f.b);
             ++f.depth;
             f.event.raise();
             --f.depth;
         });
         addPlain(f, 'B', f.b);
     },
     "AA", "AA"},
};

TEST(Event, ChangesDuringARaiseFollowOneRule) {
    for (const ChangeCase& c : kChangeCases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps handlers, letters and flags from reaching the next
        // one.
        Fixture f;
        c.setup(f);
        f.event.raise();
        EXPECT_EQ(f.log, c.firstRaise);
        f.log.clear();
        f.event.raise();
        EXPECT_EQ(f.log, c.secondRaise);
    }
}

TEST(Event, HandlerMayDestroyTheEventItRuns) {
    auto event = std::make_unique<Event<int>>();
    std::string log;
    event->add([&](int value) {
        log += "A" + std::to_string(value);
        // The raise is still in progress here, so the running handler has to be kept alive until
        // it returns. B is never reached, which leaves "A7!".
        event.reset();
        // Its own captures must still be valid after the event is gone.
        log += "!";
    });
    event->add([&](int) { log += "B"; });
    event->raise(7);
    EXPECT_EQ(log, "A7!");
    EXPECT_EQ(event, nullptr);
}

TEST(Event, PassesArgumentsToEveryHandlerInOrder) {
    Event<const std::string&, int> event;
    std::vector<std::string> heard;
    event.add([&](const std::string& s, int n) { heard.push_back("1:" + s + std::to_string(n)); });
    event.add([&](const std::string& s, int n) { heard.push_back("2:" + s + std::to_string(n)); });
    event.add(nullptr);  // an empty handler is held but never called
    event.raise("x", 3);
    EXPECT_EQ(heard, (std::vector<std::string>{"1:x3", "2:x3"}));
}

TEST(Connection, RemovesItsHandlerWhenDestroyedBeforeTheEvent) {
    Event<> event;
    int calls = 0;
    {
        // The connection ends with this block while the event lives on, so the second raise finds
        // an empty list and the count stays at 1.
        Connection connection = event.connect([&] { ++calls; });
        EXPECT_TRUE(connection.connected());
        event.raise();
    }
    EXPECT_EQ(event.size(), 0u);
    event.raise();
    EXPECT_EQ(calls, 1);
}

TEST(Connection, OutlivesItsEventHarmlessly) {
    // Declared outside the block so that the event dies first; the connection then has to find out
    // that it is gone without touching it.
    Connection connection;
    {
        Event<> event;
        connection = event.connect([] {});
        EXPECT_TRUE(connection.connected());
    }
    EXPECT_FALSE(connection.connected());
    connection.disconnect();  // and the destructor after it: both do nothing
}

TEST(Connection, MovesOwnershipOfTheSubscription) {
    Event<> event;
    int first = 0, second = 0;
    Connection held = event.connect([&] { ++first; });
    Connection moved = std::move(held);
    // If the move had left a share of the subscription behind, this would remove the handler and
    // the count below would be 0.
    held.disconnect();  // the moved-from connection no longer owns anything
    event.raise();
    EXPECT_EQ(first, 1);

    // Assigning over a connection lets go of the handler it held.
    moved = event.connect([&] { ++second; });
    event.raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(event.size(), 1u);
}

TEST(Connection, SeesARemovalByIdOrClear) {
    Event<> event;
    Connection connection = event.connect([] {});
    event.clear();
    EXPECT_FALSE(connection.connected());
}

// A stand-in for a scene object: refs to it read empty once `die()` drops its life token.
struct Target {
    // Only its lifetime matters, not the number in it. The target itself stays in memory after
    // die(), so a test can still read its calls.
    std::shared_ptr<const int> life = std::make_shared<const int>(0);
    std::vector<std::string> calls;
    std::weak_ptr<const void> lifeToken() const { return life; }
    void die() { life.reset(); }

    void ping() { calls.push_back("ping"); }
    void tagged(const std::string& tag, int value) { calls.push_back(tag + std::to_string(value)); }
};

TEST(Bind, CallsTheMethodOnlyWhileTheTargetLives) {
    Target target;
    Event<> event;
    // One binding is made from a Ref and one from a plain pointer. Both follow the life token: one
    // raise gives two calls, and a raise after die() adds none.
    event.add(bind(Ref<Target>(&target), &Target::ping));
    event.add(bind(&target, &Target::ping));
    event.raise();
    EXPECT_EQ(target.calls.size(), 2u);

    target.die();
    event.raise();
    EXPECT_EQ(target.calls.size(), 2u);
}

TEST(Bind, BoundArgumentsComeBeforeTheEventsOwn) {
    Target target;
    Event<int> event;
    // The string is fixed when binding and the 5 arrives with the raise, so the call is
    // tagged("speed:", 5).
    event.add(bind(&target, &Target::tagged, std::string("speed:")));
    event.raise(5);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"speed:5"}));
}

TEST(Bind, MethodWithoutTheEventsArgumentsIsCalledWithoutThem) {
    Target target;
    Event<bool> toggled;
    // ping() takes no arguments, so the bool of the event is dropped on the way.
    toggled.add(bind(&target, &Target::ping));
    toggled.raise(true);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"ping"}));
}

TEST(Bind, NullTargetIsNeverCalled) {
    Event<> event;
    // The cast gives the null pointer a type from which bind can work out the target class. The
    // test passes if the raise simply returns.
    event.add(bind(static_cast<Target*>(nullptr), &Target::ping));
    event.raise();
}

}  // namespace
}  // namespace br
