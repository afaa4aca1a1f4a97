#include "backends/headless/HeadlessRunner.h"

#include <thread>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"

namespace br {

int HeadlessRunner::run(Engine& engine, Clock* clock) const {
    FakeClock fake;
    Clock& source = clock ? *clock : fake;
    double last = source.now();
    for (int64_t n = 0; frames < 0 || n < frames; ++n) {
        if (engine.app().quitRequested()) break;
        if (!clock) fake.advance(fakeStep);
        if (beforeFrame) beforeFrame(engine);
        double now = source.now();
        engine.frame(now - last);
        last = now;
        // On the real clock, pace the loop instead of spinning a core.
        if (clock) std::this_thread::sleep_for(std::chrono::duration<double>(fakeStep));
    }
    return 0;
}

}  // namespace br
