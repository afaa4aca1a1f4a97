#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace br {

class Component;

/// A routine in flight: its outermost frame, the innermost one that is waiting, and what it waits for.
struct RoutineTask {
    RoutineId id = 0;
    Component* owner = nullptr;
    const Time* time = nullptr;
    Routine::Handle top;
    Routine::Handle current;
    WaitKind wait = WaitKind::None;
    double until = 0;
    int64_t suspendedFrame = 0;
    std::function<bool()> condition;
    bool finished = false;
    bool stopped = false;

    void suspend(WaitKind kind, double seconds);
    bool ready() const;
};

/// Scheduled calls by name and waiting routines. The engine runs both once per frame,
/// after the per-frame handlers.
class Scheduler {
  public:
    explicit Scheduler(const Time& time) : m_time(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `method` on `target` after `seconds` of game time. Runs even if the target's
    /// object was switched off meanwhile; dropped if the target is destroyed.
    void invoke(Component& target, std::string_view method, double seconds);
    void cancelInvoke(const Component& target);
    void cancelInvoke(const Component& target, std::string_view method);
    bool isInvoking(const Component& target, std::string_view method) const;
    size_t pendingInvokes() const { return m_invokes.size(); }

    /// Starts a routine owned by `owner`; it runs at once up to its first wait.
    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Component& owner);
    size_t runningRoutines() const;

    /// Frees the frames of ended and stopped routines. Never call from inside a routine.
    void collect();

    /// Runs due scheduled calls, then resumes the routines whose waits are over.
    void run();

  private:
    struct Invocation {
        Ref<Component> target;
        const Component* key;
        std::string method;
        double due;
        uint64_t seq;
    };

    void runInvokes();
    void runRoutines();

    static void resume(RoutineTask& task);

    const Time& m_time;
    std::vector<Invocation> m_invokes;
    std::vector<Invocation> m_due;
    uint64_t m_nextSeq = 1;
    std::vector<std::unique_ptr<RoutineTask>> m_tasks;
    RoutineId m_nextRoutine = 1;
    bool m_needsSweep = false;
};

}  // namespace br
