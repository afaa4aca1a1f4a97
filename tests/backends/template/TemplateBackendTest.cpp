#include "backends/template/TemplateBackend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "backends/headless/HeadlessRunner.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/replay/StateHash.h"
#include "support/ShippedContent.h"

namespace br {
namespace {

struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

CommandLine smokeRun() {
    CommandLine cl;
    cl.headless = true;
    cl.frames = 30;
    return cl;
}

// The backend a new one starts from runs the game's start as the headless one does: the same
// frames on the same step, so the same world at the end, and it says which duties it lacks.
TEST(TemplateBackend, RunsTheHeadlessSmokeRunWithEveryDutyAStub) {
    TempDir data("busride-template");
    std::string headlessHash;
    {
        LogCapture quiet;
        GameRun run(smokeRun(), test::shippedContent(), data.path / "headless");
        HeadlessRunner headless;
        ASSERT_EQ(run.runOn(headless), 0);
        EXPECT_EQ(run.engine().time().frameCount, 30);
        headlessHash = StateHash::text(run.stateHash());
    }
    LogCapture log;
    GameRun run(smokeRun(), test::shippedContent(), data.path / "template");
    TemplateBackend stub;
    ASSERT_EQ(run.runOn(stub), 0);
    EXPECT_EQ(run.engine().time().frameCount, 30);
    EXPECT_EQ(StateHash::text(run.stateHash()), headlessHash);

    const std::set<std::string> duties = {"open",      "pumpEvents", "restoreContext",
                                          "frameStep", "present",    "close"};
    EXPECT_EQ(stub.missing(), duties);
    for (const std::string& duty : duties)
        EXPECT_EQ(log.count(duty + ": not available on target platform"), 1)
            << duty << " logged once per run";
}

// Either backend stops at the frames asked for, or at once when the game quits, and hands the
// hook the number of frames run so far; run() and a host stepping the loop frame by frame
// (start, then step until it ends) run the same frames.
TEST(TemplateBackend, TheSharedLoopCountsFramesAndStopsOnQuit) {
    struct Case {
        const char* name;
        int64_t frames;
        int64_t quitBefore;  // frame whose hook asks to quit; -1 never
        int64_t expectRun;
    };
    const Case cases[] = {
        {"ten frames", 10, -1, 10},
        {"no frames", 0, -1, 0},
        {"quit in the hook of frame 4", -1, 4, 5},
    };
    for (const Case& c : cases) {
        for (const bool stub : {false, true})
        for (const bool stepped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (stub ? ", template" : ", headless") +
                         (stepped ? ", stepped" : ", run"));
            LogCapture quiet;
            Engine engine;
            TemplateBackend templ;
            HeadlessRunner headless;
            Backend& backend = stub ? static_cast<Backend&>(templ) : headless;
            backend.frames = c.frames;
            std::vector<int64_t> seen;
            backend.beforeFrame = [&](Engine& e, int64_t n) {
                seen.push_back(n);
                if (n == c.quitBefore) e.app().quit();
            };
            int code = Backend::kRunning;
            if (stepped) {
                int steps = 0;
                for (code = backend.start(engine); code == Backend::kRunning && steps < 1000; ++steps)
                    code = backend.step(engine);
            } else {
                code = backend.run(engine);
            }
            EXPECT_EQ(code, 0);
            EXPECT_EQ(engine.time().frameCount, c.expectRun);
            ASSERT_EQ(static_cast<int64_t>(seen.size()), c.expectRun);
            for (size_t i = 0; i < seen.size(); ++i)
                EXPECT_EQ(seen[i], static_cast<int64_t>(i));
        }
    }
}

}  // namespace
}  // namespace br
