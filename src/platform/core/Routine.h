#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace br {

struct RoutineTask;

/// A waiting routine: a coroutine owned by a component, resumed by the engine after
/// each frame's per-frame handlers. Inside, `co_await` one of the waits below, or
/// another Routine to run it to its end as part of this one.
///
///     Routine Blink() {
///         co_await WaitSeconds{0.5};
///         light->setActive(false);
///     }
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        Handle parent;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    /// Awaiting a routine runs it inside the awaiting one until it ends.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle release() { return std::exchange(m_handle, {}); }

  private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

/// Identifies a started routine so it can be stopped; 0 means none.
using RoutineId = uint64_t;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Until };

/// Waits the given seconds of game time (stands still at time scale 0).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits the given seconds of real time (goes on at time scale 0).
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until the condition holds, checked once per frame.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace br
