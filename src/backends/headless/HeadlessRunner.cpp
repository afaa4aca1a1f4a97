#include "backends/headless/HeadlessRunner.h"

#include <time.h>

#include <cerrno>
#include <cmath>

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
    // On the real clock, pace the loop instead of spinning a core. nanosleep, not
    // std::this_thread: a build without threads (wasm32-wasi) has it too.
    if (!clock || !(fakeStep > 0)) return;
    double whole = 0;
    const double part = std::modf(fakeStep, &whole);
    timespec wait{static_cast<time_t>(whole), static_cast<long>(part * 1e9)};
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

}  // namespace br
