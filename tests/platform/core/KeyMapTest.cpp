/*
 * Checks which key belongs to which action, with the choices kept as integers in a settings store.
 * The lookups sort out missing, unusable and clashing values as they read, and rebind writes to
 * the same store. The rule behind all cases is that no two actions share a key, whatever the store
 * holds. The stores here live in memory, with a new one for each case, so no binding carries over.
 */
#include "platform/core/KeyMap.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/InputState.h"
#include "platform/core/SettingsStore.h"

namespace br {
namespace {

using A = KeyMap::Action;
using R = KeyMap::Rebind;

TEST(KeyMap, DefaultsAreDistinctBindableKeys) {
    SettingsStore store = SettingsStore::memoryOnly();
    std::set<int> seen;
    for (const KeyMap::ActionInfo& a : KeyMap::actions()) {
        EXPECT_TRUE(KeyMap::bindable(a.defaultKey)) << a.name;
        // insert() reports false in `second` when the key is already in the set, which means that
        // two actions have the same default.
        EXPECT_TRUE(seen.insert(a.defaultKey).second) << a.name << " shares its key";
        EXPECT_EQ(KeyMap::keyFor(store, a.action), a.defaultKey);
    }
}

// A free letter or digit is taken, a key another action holds swaps, a fixed key is refused.
TEST(KeyMap, RebindTakesAFreeKeySwapsATakenOneAndRefusesFixedKeys) {
    struct Case {
        const char* name;
        int key;
        R result;
        int horn;        // the horn's key afterwards
        int accelerate;  // the accelerator's key afterwards
    };
    const Case cases[] = {
        {"free letter", 'J', R::Bound, 'J', 'W'},     {"digit", '7', R::Bound, '7', 'W'},
        {"its own key", 'H', R::Bound, 'H', 'W'},     {"the accelerator's key", 'W', R::Swapped, 'W', 'H'},
        {"an arrow", Keys::Up, R::Refused, 'H', 'W'}, {"Esc", Keys::Escape, R::Refused, 'H', 'W'},
        {"Space", Keys::Space, R::Refused, 'H', 'W'}, {"lower case", 'j', R::Refused, 'H', 'W'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore store = SettingsStore::memoryOnly();
        // The horn starts on H and the accelerator on W. Giving W to the horn hands H to the
        // accelerator, so neither is left without a key, while a refused key changes nothing.
        // Letters are expected in upper case: 'j' is refused, not converted.
        EXPECT_EQ(KeyMap::rebind(store, A::Horn, c.key), c.result);
        EXPECT_EQ(KeyMap::keyFor(store, A::Horn), c.horn);
        EXPECT_EQ(KeyMap::keyFor(store, A::Accelerate), c.accelerate);
        A action{};
        // The reverse lookup must agree with the forward one. It is asserted because `action`
        // means nothing if no action was found.
        ASSERT_TRUE(KeyMap::actionFor(store, c.horn, action));
        EXPECT_EQ(action, A::Horn);
    }
}

// A store edited by hand or damaged still gives every action a key of its own.
TEST(KeyMap, ADamagedStoreStillGivesEachActionItsOwnKey) {
    struct Case {
        const char* name;
        std::vector<std::pair<A, int32_t>> stored;
        std::vector<std::pair<A, int>> expected;
    };
    // In the second case the accelerator keeps its default W and the horn, which stored W too,
    // returns to H. In the third both store H: the accelerator comes first, the horn's default is
    // then taken as well, and so the defaults are used throughout.
    const Case cases[] = {
        {"not a key", {{A::Horn, 0x1005}, {A::Brake, -3}}, {{A::Horn, 'H'}, {A::Brake, 'S'}}},
        {"two on one key: the later goes back", {{A::Horn, 'W'}}, {{A::Accelerate, 'W'}, {A::Horn, 'H'}}},
        {"its default taken too: all defaults",
         {{A::Accelerate, 'H'}, {A::Horn, 'H'}},
         {{A::Accelerate, 'W'}, {A::Horn, 'H'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore store = SettingsStore::memoryOnly();
        for (auto [action, key] : c.stored)
            store.setInt(KeyMap::storeKey(action), key);
        for (auto [action, key] : c.expected)
            EXPECT_EQ(KeyMap::keyFor(store, action), key) << KeyMap::info(action).name;
        const auto keys = KeyMap::keys(store);
        // A set drops duplicates, so equal sizes mean that no key occurs twice among all the
        // actions.
        EXPECT_EQ(std::set<int>(keys.begin(), keys.end()).size(), keys.size());
        // A rebind from here keeps what was resolved for the others.
        EXPECT_EQ(KeyMap::rebind(store, A::Camera, 'X'), R::Bound);
        for (auto [action, key] : c.expected)
            EXPECT_EQ(KeyMap::keyFor(store, action), key) << KeyMap::info(action).name;
    }
}

TEST(KeyMap, KeyNamesForHints) {
    EXPECT_EQ(KeyMap::keyName('W'), "W");
    EXPECT_EQ(KeyMap::keyName('0'), "0");
    EXPECT_EQ(KeyMap::keyName(Keys::Up), "UP");
    EXPECT_EQ(KeyMap::keyName(Keys::Escape), "ESC");
    EXPECT_EQ(KeyMap::keyName(0x7777), "?");
    // This is the name under which a binding is saved; if it changed, bindings already stored
    // would no longer be found.
    EXPECT_EQ(KeyMap::storeKey(A::SteerLeft), "Key_SteerLeft");
}

}  // namespace
}  // namespace br
