#include <gtest/gtest.h>

#include <string>

#include "backends/desktop/DesktopRunner.h"
#include "platform/core/Engine.h"
#include "support/OffscreenRun.h"
#include "support/Video.h"

namespace br {
namespace {

// A measured run (the game's --bench) steps 1/60 s of game time a frame however fast or slowly
// the frames draw, so runs on different machines cover the same play; its report keeps the frame
// times and adds the processor time per frame and the step.
TEST(DesktopBenchRun, StepsAFixedSixtiethAFrameAndReportsProcessorTime) {
    Engine engine;
    DesktopRunner runner;
    test::setUpOffscreen(runner, 45);
    runner.demo = true;
    runner.printStats = true;
    testing::internal::CaptureStdout();
    const int code = runner.run(engine);
    const std::string report = testing::internal::GetCapturedStdout();
    BUSRIDE_NEEDS_VIDEO(code == DesktopRunner::kNoVideo);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(engine.time().realTime, 45.0 / 60.0, 1e-9);
    for (const char* line :
         {"desktop frame bench", "processor time per frame", "game time per frame: 16.67 ms"})
        EXPECT_NE(report.find(line), std::string::npos) << line << " is missing from:\n" << report;
}

}  // namespace
}  // namespace br
