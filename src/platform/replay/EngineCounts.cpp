/*
 * Takes a snapshot of how much an engine holds by walking the object trees of its two scenes,
 * asking the engine and its scheduler for their own counts and reading the process's memory from
 * the system, and puts the figures into one line of text.
 */
#include "platform/replay/EngineCounts.h"

#include <unistd.h>

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"

namespace br {

namespace {

int64_t countObjects(const SceneObject& object) {
    // The object counts itself first, so a parent with two childless children gives 3.
    int64_t n = 1;
    for (size_t i = 0; i < object.childCount(); ++i)
        n += countObjects(*object.child(i));
    return n;
}

int64_t processResidentKb() {
    // C stdio: the one file API every build of the engine has (WASI's libc++ has no streams).
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long long size = 0, resident = 0;
    // Resident size is the second field, so the first has to be read to get past it.
    const bool read = std::fscanf(statm, "%lld %lld", &size, &resident) == 2;
    std::fclose(statm);
    if (!read) return 0;
    // The file counts in pages: 1000 resident pages of 4096 bytes come to 4000 kB.
    return static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE) / 1024;
}

}  // namespace

EngineCounts EngineCounts::of(Engine& engine) {
    EngineCounts c;
    for (const Scene* scene : {&engine.activeScene(), &engine.keepAliveScene()})
        for (size_t i = 0; i < scene->rootCount(); ++i)
            c.objects += countObjects(scene->root(i));
    c.components = static_cast<int64_t>(engine.componentCount());
    c.scheduledCalls = static_cast<int64_t>(engine.scheduler().pendingInvokes());
    c.routines = static_cast<int64_t>(engine.scheduler().runningRoutines());
    c.residentKb = processResidentKb();
    return c;
}

std::string EngineCounts::text() const {
    return "objects " + std::to_string(objects) + ", components " + std::to_string(components) +
           ", scheduled calls " + std::to_string(scheduledCalls) + ", routines " + std::to_string(routines) +
           ", memory " + std::to_string(residentKb) + " kB";
}

}  // namespace br
