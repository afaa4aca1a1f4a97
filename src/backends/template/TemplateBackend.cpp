/*
 * Answers the backend's calls with fixed neutral results, after notAvailable() has put the duty's
 * name in a set that decides whether to log it.
 */
#include "backends/template/TemplateBackend.h"

#include "platform/core/Log.h"

namespace br {

void TemplateBackend::notAvailable(const char* duty) {
    if (m_missing.insert(duty).second)
        Log::warning(std::string("BACKEND: ") + duty + ": not available on target platform");
}

int TemplateBackend::open(Engine&) {
    // Emptied before "open" is recorded, or that entry would be lost and open() reported twice.
    m_missing.clear();
    notAvailable("open");
    return 0;
}

bool TemplateBackend::pumpEvents(Engine&) {
    notAvailable("pumpEvents");
    return true;
}

int TemplateBackend::restoreContext(Engine&) {
    notAvailable("restoreContext");
    return 0;
}

double TemplateBackend::frameStep(Engine&) {
    notAvailable("frameStep");
    return fixedStep;
}

int TemplateBackend::present(Engine&) {
    notAvailable("present");
    return 0;
}

void TemplateBackend::close(Engine&, int) {
    notAvailable("close");
}

}  // namespace br
