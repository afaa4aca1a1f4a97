/*
 * Builds the blocking loop out of single passes: run() only repeats step(), so a host that calls
 * step() itself gets the same frame order, and each exit goes through end().
 */
#include "platform/Backend.h"

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"

namespace br {

int Backend::run(Engine& engine) {
    int code = start(engine);
    while (code == kRunning) {
        code = step(engine);
        if (code == kRunning && m_frameRan && !lastFrame()) pace(engine);
    }
    return code;
}

int Backend::start(Engine& engine) {
    m_framesRun = 0;
    const int code = open(engine);
    // A failed open() is followed by close() too, so a backend's close() has to cope with devices
    // that never opened.
    return code != 0 ? end(engine, code) : kRunning;
}

int Backend::step(Engine& engine) {
    m_frameRan = false;
    if (lastFrame() || engine.app().quitRequested() || !pumpEvents(engine)) return end(engine, 0);
    if (waitWhilePaused(engine)) return kRunning;
    if (const int code = restoreContext(engine); code != 0) return end(engine, code);
    if (beforeFrame) beforeFrame(engine, m_framesRun);
    engine.frame(frameStep(engine));
    ++m_framesRun;
    m_frameRan = true;
    if (const int code = present(engine); code != 0) return end(engine, code);
    return kRunning;
}

int Backend::end(Engine& engine, int code) {
    close(engine, code);
    return code;
}

}  // namespace br
