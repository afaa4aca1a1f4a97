/*
 * Runs delayed calls by method name and then resumes waiting coroutines, once per run(). A
 * routine's task stays in m_tasks from start() until collect(): stopping only sets a flag, and
 * m_needsSweep has run() free the frames after the passes, when none of them is being resumed. All
 * waits are measured against the one Time object, which must outlive the scheduler.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace br {

// Scheduled times are compared with a little slack so that 0.1 + 0.2 game seconds
// reached in fixed steps still counts as "0.3 seconds later".
constexpr double kTimeSlack = 1e-9;

// Records the frame so that ready() can refuse to resume within it. A wait of 0.5 game seconds
// begun at game time 2.0 sets until to 2.5; the untimed kinds leave until alone.
void RoutineTask::suspend(WaitKind kind, double seconds) {
    wait = kind;
    suspendedFrame = time->frameCount;
    if (kind == WaitKind::GameSeconds) until = time->gameTime + seconds;
    if (kind == WaitKind::RealSeconds) until = time->realTime + seconds;
}

bool RoutineTask::ready() const {
    // Every wait lasts at least until the next frame.
    if (time->frameCount <= suspendedFrame) return false;
    switch (wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return time->gameTime + kTimeSlack >= until;
        case WaitKind::RealSeconds:
            return time->realTime + kTimeSlack >= until;
        // A missing condition counts as met, so such a wait ends on the next frame.
        case WaitKind::Until:
            return !condition || condition();
    }
    return true;
}

Scheduler::~Scheduler() {
    for (auto& t : m_tasks)
        if (t->top) t->top.destroy();
}

void Scheduler::invoke(Component& target, std::string_view method, double seconds) {
    if (!target.hasMethod(method)) {
        Log::error("SCHEDULER: " + std::string(method) + " is not a method that can be scheduled on " +
                   target.object().name());
        return;
    }
    // The raw key address serves only for comparison when cancelling or querying, while the call
    // itself goes through the Ref. A negative delay counts as zero.
    m_invokes.push_back({Ref<Component>(&target), &target, std::string(method),
                         m_time.gameTime + std::max(0.0, seconds), m_nextSeq++});
}

void Scheduler::cancelInvoke(const Component& target) {
    std::erase_if(m_invokes, [&](const Invocation& i) { return i.key == &target; });
}

void Scheduler::cancelInvoke(const Component& target, std::string_view method) {
    std::erase_if(m_invokes, [&](const Invocation& i) { return i.key == &target && i.method == method; });
}

bool Scheduler::isInvoking(const Component& target, std::string_view method) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [&](const Invocation& i) {
        return i.key == &target && i.method == method && i.target.live();
    });
}

RoutineId Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    // Real ids start at 1, so 0 tells the caller that no routine was started.
    if (!h) return 0;
    auto task = std::make_unique<RoutineTask>();
    task->id = m_nextRoutine++;
    task->owner = &owner;
    task->time = &m_time;
    task->top = h;
    task->current = h;
    h.promise().task = task.get();
    // The reference stays valid if the routine starts others and m_tasks grows, since each task is
    // a separate heap object.
    RoutineTask& t = *task;
    m_tasks.push_back(std::move(task));
    // Lets stopAll() return early for owners without routines. Stopped routines still count until
    // collect() removes them.
    ++owner.m_routines;
    // Runs at once up to its first wait, like a plain call.
    resume(t);
    if (t.finished || t.stopped) m_needsSweep = true;
    return t.id;
}

void Scheduler::stop(RoutineId id) {
    for (auto& t : m_tasks)
        if (t->id == id) {
            t->stopped = true;
            m_needsSweep = true;
        }
}

void Scheduler::stopAll(const Component& owner) {
    if (owner.m_routines == 0) return;
    for (auto& t : m_tasks)
        if (t->owner == &owner) t->stopped = true;
    m_needsSweep = true;
}

size_t Scheduler::runningRoutines() const {
    return static_cast<size_t>(
        std::count_if(m_tasks.begin(), m_tasks.end(), [](auto& t) { return !t->finished && !t->stopped; }));
}

void Scheduler::run() {
    runInvokes();
    runRoutines();
    if (m_needsSweep) collect();
}

void Scheduler::runInvokes() {
    if (m_invokes.empty()) return;
    // Take the due calls out first: calls scheduled while these run wait for a later frame.
    m_due.clear();
    double now = m_time.gameTime + kTimeSlack;
    auto split = std::stable_partition(m_invokes.begin(), m_invokes.end(),
                                       [now](const Invocation& i) { return i.due > now; });
    std::move(split, m_invokes.end(), std::back_inserter(m_due));
    m_invokes.erase(split, m_invokes.end());
    // Calls due at the same time run in the order they were scheduled, which the sequence number
    // decides.
    std::sort(m_due.begin(), m_due.end(), [](const Invocation& a, const Invocation& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (Invocation& call : m_due)
        if (Component* c = call.target.get()) c->callMethod(call.method);
    m_due.clear();
}

// The old wait is cleared before resuming, because the routine may set its next wait during the
// call; clearing afterwards would erase it.
void Scheduler::resume(RoutineTask& task) {
    task.wait = WaitKind::None;
    task.condition = nullptr;
    task.current.resume();
}

void Scheduler::runRoutines() {
    // Routines started during this pass are not resumed in it.
    const size_t count = m_tasks.size();
    // Access by index keeps working when a resumed routine starts another and the vector
    // reallocates.
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& t = *m_tasks[i];
        if (t.finished || t.stopped || !t.ready()) continue;
        resume(t);
        if (t.finished || t.stopped) m_needsSweep = true;
    }
}

void Scheduler::collect() {
    // The flag is cleared and the ended tasks are moved out first, because destroying a frame runs
    // the destructors of its locals, and these may start or stop routines.
    m_needsSweep = false;
    std::vector<std::unique_ptr<RoutineTask>> ended;
    auto split = std::stable_partition(m_tasks.begin(), m_tasks.end(),
                                       [](auto& t) { return !t->finished && !t->stopped; });
    std::move(split, m_tasks.end(), std::back_inserter(ended));
    m_tasks.erase(split, m_tasks.end());
    for (auto& t : ended) {
        // The owner must still exist here, as its count is written through a raw pointer.
        --t->owner->m_routines;
        // Destroying the outermost frame destroys the awaited ones it holds.
        t->top.destroy();
        t->top = {};
    }
}

}  // namespace br
