/*
 * Checks when scene objects and their components are called, and what happens to them when they
 * are switched off or destroyed. Recorders write "object:handler" lines into a journal, and a test
 * often clears it after the setup so that it sees the lines of one step. A frame takes its
 * handlers in passes over the whole scene, from first-frame through physics and per-frame to
 * after-frame, and destroyed objects leave at its end. Further tests cover lookup by name, tag and
 * type, the move to the background and a handler that throws.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "support/MemoryStorage.h"
#include "support/Recorder.h"

using br::Engine;
using br::SceneObject;
using br::test::only;
using br::test::Recorder;
using Journal = std::vector<std::string>;

namespace {

// Registers a scene "Level" of a parent with two children, the second of them switched off.
void registerLevel(Engine& engine, Journal& journal) {
    // The builder is kept by the engine and runs when the scene is loaded, so the journal it
    // refers to must still exist then.
    engine.registerScene("Level", 1, [&journal](br::Scene& scene) {
        SceneObject& root = scene.createObject("root");
        root.addComponent<Recorder>(journal);
        SceneObject& a = scene.createObject("a", &root);
        a.addComponent<Recorder>(journal);
        SceneObject& b = scene.createObject("b", &root);
        b.addComponent<Recorder>(journal);
        // Switched off while the scene is still being built. No component has been woken by then,
        // so b never shows up in the journal.
        b.setActive(false);
    });
}

}  // namespace

TEST(Lifecycle, SceneLoadWakesAndSwitchesOnEverythingBeforeAnyFirstFrame) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    registerLevel(engine, journal);
    engine.loadScene("level");  // names match without regard to case
    // The first frame after the load brings wake and on, parent before child, with both calls made
    // for one object before the next object's turn. The other handlers start with the second
    // frame.
    engine.frame(0.02);
    EXPECT_EQ(journal, (Journal{"root:wake", "root:on", "a:wake", "a:on"}));

    journal.clear();
    engine.frame(0.02);
    // First-frame handlers of the whole scene, then physics, then per-frame, then after-frame.
    EXPECT_EQ(journal, (Journal{"root:first", "a:first", "root:physics", "a:physics", "root:frame", "a:frame",
                                "root:after", "a:after"}));
}

TEST(Lifecycle, ChildUnderSwitchedOffParentWakesOnlyWhenTheParentComesOn) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    SceneObject& parent = engine.createObject("parent");
    parent.setActive(false);
    SceneObject& child = engine.createObject("child", &parent);
    child.addComponent<Recorder>(journal);
    EXPECT_TRUE(journal.empty());
    // activeSelf is the object's own flag, which is still on; activeInHierarchy also needs its
    // parents to be on.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.setActive(true);
    EXPECT_EQ(journal, (Journal{"child:wake", "child:on"}));
    journal.clear();
    parent.setActive(false);
    EXPECT_EQ(journal, (Journal{"child:off"}));
    journal.clear();
    parent.setActive(true);  // wake happens once only
    EXPECT_EQ(journal, (Journal{"child:on"}));
}

TEST(Lifecycle, SwitchingGoesParentFirstOnAndChildrenFirstOff) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    SceneObject& root = engine.createObject("root");
    root.addComponent<Recorder>(journal);
    SceneObject& kid = engine.createObject("kid", &root);
    kid.addComponent<Recorder>(journal);
    // Adding a component to an active object wakes it and switches it on at once, so those lines
    // are cleared before the part under test.
    journal.clear();

    root.setActive(false);
    EXPECT_EQ(journal, (Journal{"kid:off", "root:off"}));
    journal.clear();
    root.setActive(true);
    EXPECT_EQ(journal, (Journal{"root:on", "kid:on"}));
}

TEST(Lifecycle, DisabledComponentWakesButReceivesNoHandlersUntilEnabled) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    SceneObject& o = engine.createObject("o");
    // With the object off, the component is not woken when it is added, which leaves time to
    // disable it first. On an active object wake and on would already have been written.
    o.setActive(false);
    auto& r = o.addComponent<Recorder>(journal);
    r.setEnabled(false);
    o.setActive(true);
    engine.frame(0.02);
    // Waking depends on the object alone; on, first and the frame handlers also need the component
    // to be enabled.
    EXPECT_EQ(journal, (Journal{"o:wake"}));

    journal.clear();
    r.setEnabled(true);
    engine.frame(0.02);
    EXPECT_EQ(journal, (Journal{"o:on", "o:first", "o:physics", "o:frame", "o:after"}));
}

TEST(Lifecycle, FirstFrameComesBeforeFirstPerFrameAndObjectsMadeDuringAFrameTickNextFrame) {
    struct Spawner : br::Component {
        Journal* journal;
        bool spawned = false;
        void onFrame() override {
            // One object is enough: without the flag a new one would appear in each frame and mix
            // its lines into the journal.
            if (spawned) return;
            spawned = true;
            SceneObject& made = engine().createObject("made");
            made.addComponent<Recorder>(*journal);
        }
    };
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    auto& s = engine.createObject("spawner").addComponent<Spawner>();
    // Has to be set before the first frame, since onFrame dereferences the pointer and it has no
    // default.
    s.journal = &journal;
    engine.frame(0.02);
    // Woken and switched on at once, but no first-frame nor after-frame in the frame it was made.
    EXPECT_EQ(journal, (Journal{"made:wake", "made:on"}));
    journal.clear();
    engine.frame(0.02);
    EXPECT_EQ(journal, (Journal{"made:first", "made:physics", "made:frame", "made:after"}));
}

TEST(Lifecycle, SwitchingOffDuringAPassStopsLaterHandlersOfThatPass) {
    struct Switcher : br::Component {
        SceneObject* target = nullptr;
        void onFrame() override { target->setActive(false); }
    };
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    // Created before the victim so that its handler comes earlier in the per-frame pass. The
    // victim is then switched off in the middle of the pass, before its own turn.
    auto& sw = engine.createObject("switcher").addComponent<Switcher>();
    SceneObject& victim = engine.createObject("victim");
    victim.addComponent<Recorder>(journal);
    sw.target = &victim;
    engine.frame(0.02);
    EXPECT_EQ(only(journal, "frame"), Journal{});
    EXPECT_EQ(only(journal, "off"), Journal{"victim:off"});
}

TEST(Lifecycle, DestroyHappensAtTheEndOfTheFrameAndHandlesGoEmpty) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    SceneObject& o = engine.createObject("o");
    SceneObject& child = engine.createObject("child", &o);
    auto& rec = child.addComponent<Recorder>(journal);
    // One handle is to the object that is destroyed and the other to a component on its child, so
    // the test also shows that children go with their parent.
    br::Ref<SceneObject> handle(&o);
    br::Ref<Recorder> compHandle(&rec);
    journal.clear();

    engine.destroy(o);
    EXPECT_TRUE(handle.live());  // still there until the frame ends
    // From here on the references o, child and rec are dangling; a Ref is what can still be asked
    // whether its target exists.
    engine.frame(0.02);
    EXPECT_FALSE(handle.live());
    EXPECT_FALSE(compHandle.live());
    EXPECT_EQ(only(journal, "off"), Journal{"child:off"});
    EXPECT_EQ(only(journal, "destroy"), Journal{"child:destroy"});
    EXPECT_EQ(engine.find("o"), nullptr);
}

TEST(Lifecycle, FindSeesOnlyObjectsActiveInTheHierarchy) {
    Engine engine;
    SceneObject& stop = engine.createObject("Stop");
    stop.setTag("CheckPoint");
    SceneObject& hidden = engine.createObject("Hidden");
    hidden.setTag("CheckPoint");
    SceneObject& under = engine.createObject("Under", &hidden);
    under.setTag("CheckPoint");
    // This hides "Under" as well, although its own flag stays on, so one of the three tagged
    // objects is left to be found.
    hidden.setActive(false);

    EXPECT_EQ(engine.find("Stop"), &stop);
    EXPECT_EQ(engine.find("Hidden"), nullptr);
    EXPECT_EQ(engine.find("Under"), nullptr);
    EXPECT_EQ(engine.findAllWithTag("CheckPoint"), std::vector<SceneObject*>{&stop});
    hidden.setActive(true);
    EXPECT_EQ(engine.findAllWithTag("CheckPoint").size(), 3u);
    EXPECT_EQ(engine.findWithTag("Nope"), nullptr);
}

TEST(Lifecycle, ChildrenByIndexAndByName) {
    Engine engine;
    SceneObject& bus = engine.createObject("Bus");
    SceneObject& campos = engine.createObject("campos", &bus);
    for (int i = 0; i < 3; ++i)
        engine.createObject("cam" + std::to_string(i), &campos);
    EXPECT_EQ(bus.findChild("campos"), &campos);
    // A slash steps down one level, from campos to its child cam2. findDescendant below reaches
    // cam0 from the bus without being given the path.
    EXPECT_EQ(bus.findChild("campos/cam2"), campos.child(2));
    EXPECT_EQ(bus.findChild("missing"), nullptr);
    EXPECT_EQ(campos.child(1)->name(), "cam1");
    // An index past the last child gives null, so a caller has to check before using the result.
    EXPECT_EQ(campos.child(7), nullptr);
    EXPECT_EQ(bus.findDescendant("cam0"), campos.child(0));
}

TEST(Lifecycle, ComponentLookupOnObjectChildrenAndParents) {
    struct Wheel : br::Component {};
    struct Door : br::Component {};
    Engine engine;
    SceneObject& bus = engine.createObject("bus");
    SceneObject& front = engine.createObject("front", &bus);
    SceneObject& back = engine.createObject("back", &bus);
    auto& w1 = front.addComponent<Wheel>();
    auto& w2 = back.addComponent<Wheel>();
    // getComponent looks at the object itself, and the bus has no wheel of its own; both wheels
    // sit on its children.
    EXPECT_EQ(bus.getComponent<Wheel>(), nullptr);
    EXPECT_EQ(bus.getComponentInChildren<Wheel>(), &w1);
    EXPECT_EQ(bus.getComponentsInChildren<Wheel>(), (std::vector<Wheel*>{&w1, &w2}));
    EXPECT_EQ(bus.getComponentInChildren<Door>(), nullptr);
    front.setActive(false);
    // Objects that are off are left out of the search unless the argument is true, so the answer
    // moves from the front wheel to the back one and returns with the flag.
    EXPECT_EQ(bus.getComponentInChildren<Wheel>(), &w2);
    EXPECT_EQ(bus.getComponentInChildren<Wheel>(true), &w1);
    // The search upwards begins at the object itself: back holds w2, and its parent has no wheel.
    EXPECT_EQ(back.getComponentInParent<Wheel>(), &w2);
}

TEST(Lifecycle, BackgroundAndForegroundReachActiveComponents) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    engine.createObject("on").addComponent<Recorder>(journal);
    SceneObject& off = engine.createObject("off");
    off.addComponent<Recorder>(journal);
    // Being off, this object must hear neither change; the lines its setup wrote are cleared next.
    off.setActive(false);
    journal.clear();
    engine.setAppInBackground(true);
    engine.setAppInBackground(true);  // no change, no second call
    engine.setAppInBackground(false);
    EXPECT_EQ(journal, (Journal{"on:background", "on:foreground"}));
}

// An app sent to the background may be ended before its next frame: what its background
// handlers changed is in the save already.
TEST(Lifecycle, GoingToTheBackgroundSavesWhatItsHandlersChanged) {
    struct CountsTrips : br::Component {
        void onAppBackground(bool background) override {
            if (background) engine().settings().setInt("trips", engine().settings().getInt("trips") + 1);
        }
    };
    // Declared before the engine, which is given a plain pointer to it, so that the storage is
    // destroyed after its user.
    br::test::MemoryStorage storage;
    br::EngineConfig config;
    config.settingsFile = "/data/settings.txt";
    config.storage = &storage;
    Engine engine(config);
    engine.createObject("app").addComponent<CountsTrips>();
    engine.frame(0.02);
    // No frame follows, so the file must be written during this call, and after the handlers have
    // run: a save made before them would lack trips=1, which is the missing count read as 0 plus
    // one.
    engine.setAppInBackground(true);
    // Asserted first because the index operator below would quietly add an empty entry if the file
    // had not been written.
    ASSERT_TRUE(storage.files.contains("/data/settings.txt"));
    EXPECT_NE(storage.files["/data/settings.txt"].find("trips=1"), std::string::npos);
}

// Only a build with exceptions has a handler that can throw (the wasm32 build has none).
#if defined(__cpp_exceptions)
TEST(Lifecycle, AThrowingHandlerIsLoggedAndTheFrameGoesOn) {
    struct Broken : br::Component {
        void onFrame() override { throw std::runtime_error("boom"); }
    };
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    engine.createObject("broken").addComponent<Broken>();
    // Created after the broken object, so its handler comes later in the pass and would be skipped
    // if the exception ended the frame. Two frames show that the engine keeps going after the
    // first throw.
    engine.createObject("fine").addComponent<Recorder>(journal);
    br::LogCapture log;
    engine.frame(0.02);
    engine.frame(0.02);
    EXPECT_TRUE(log.contains(br::LogLevel::Error, "boom"));
    EXPECT_EQ(only(journal, "frame"), (Journal{"fine:frame", "fine:frame"}));
}
#endif

TEST(Lifecycle, DestroyingAnObjectWithoutComponentsEmptiesItsHandles) {
    Engine engine;
    SceneObject& path = engine.createObject("path");
    engine.createObject("waypoint", &path);
    // Neither object has a component, so the handle must go empty through the end of the object
    // alone.
    br::Ref<SceneObject> handle(&path);
    engine.destroy(path);
    engine.frame(0.02);
    EXPECT_FALSE(handle.live());
}
