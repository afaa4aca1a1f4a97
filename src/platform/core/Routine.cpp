/*
 * Passes control between nested coroutines and the task that drives them. Awaiting a routine
 * enters it at once, and its end leads straight back to the parent. The waits record the suspended
 * coroutine as the task's current one, then hand the task the kind of wait and its length.
 */
#include "platform/core/Routine.h"

#include <string>

#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"

namespace br {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    RoutineTask* task = p.task;
    if (p.parent && task && !task->stopped) {
        // Back to the routine that awaited this one, in the same resumption.
        task->current = p.parent;
        return p.parent;
    }
    if (task) task->finished = true;
    // Returns control to whoever resumed the task.
    return std::noop_coroutine();
}

// Runs before the final suspend, so FinalAwaiter sees the stopped flag and leaves the parent
// suspended.
void Routine::promise_type::unhandled_exception() noexcept {
    const std::string what = currentExceptionMessage();
    Log::error("ROUTINE: a routine ended with an exception: " + what);
    // Do not go on with the awaiting routines either.
    if (task) task->stopped = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    promise_type& child = m_handle.promise();
    child.parent = awaiting;
    // The task is inherited at each level, so a wait deep inside still reaches it.
    child.task = awaiting.promise().task;
    if (child.task) child.task->current = m_handle;
    return m_handle;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->current = h;
        t->suspend(WaitKind::GameSeconds, seconds);
    }
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->current = h;
        t->suspend(WaitKind::RealSeconds, seconds);
    }
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->current = h;
        t->suspend(WaitKind::NextFrame, 0);
    }
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    if (RoutineTask* t = h.promise().task) {
        t->current = h;
        // Moved into the task, leaving this awaiter's own condition spent.
        t->condition = std::move(condition);
        t->suspend(WaitKind::Until, 0);
    }
}

}  // namespace br
