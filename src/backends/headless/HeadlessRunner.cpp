#include "backends/headless/HeadlessRunner.h"

#include <chrono>
#include <thread>

namespace br {

int HeadlessRunner::run(Engine& engine, Clock* onClock) {
    clock = onClock;
    return Backend::run(engine);
}

int HeadlessRunner::open(Engine&) {
    m_fake = FakeClock();
    m_last = clock ? clock->now() : m_fake.now();
    return 0;
}

double HeadlessRunner::frameStep(Engine&) {
    if (!clock) m_fake.advance(fakeStep);
    const double now = clock ? clock->now() : m_fake.now();
    const double step = now - m_last;
    m_last = now;
    return step;
}

void HeadlessRunner::pace(Engine&) {
    // On the real clock, pace the loop instead of spinning a core.
    if (clock) std::this_thread::sleep_for(std::chrono::duration<double>(fakeStep));
}

}  // namespace br
