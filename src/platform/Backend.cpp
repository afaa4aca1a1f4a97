#include "platform/Backend.h"

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"

namespace br {

int Backend::run(Engine& engine) {
    m_framesRun = 0;
    int code = open(engine);
    if (code != 0) {
        close(engine, code);
        return code;
    }
    while (!lastFrame() && !engine.app().quitRequested() && pumpEvents(engine)) {
        if (waitWhilePaused(engine)) continue;
        if ((code = restoreContext(engine)) != 0) break;
        if (beforeFrame) beforeFrame(engine, m_framesRun);
        engine.frame(frameStep(engine));
        ++m_framesRun;
        if ((code = present(engine)) != 0) break;
        if (!lastFrame()) pace(engine);
    }
    close(engine, code);
    return code;
}

}  // namespace br
