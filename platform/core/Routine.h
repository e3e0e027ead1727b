#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace pw {

class SceneLoad;

// What a suspended frame routine waits for.
enum class WaitKind {
    None,
    GameSeconds,
    RealSeconds,
    NextFrame,
    EndOfFrame,
    PhysicsStep,
    Load,
    Child,
    Until
};

struct WaitState {
    WaitKind Kind = WaitKind::None;
    double Until = 0.0;     // GameSeconds, RealSeconds: the clock value to reach
    std::int64_t Frame = 0; // NextFrame: the frame the wait began in
    std::int64_t PhysicsStep = 0;
    std::shared_ptr<SceneLoad> Load;
    std::uint64_t Child = 0;             // routine id of the awaited child
    std::coroutine_handle<> ChildHandle; // a child handed over on suspension, not started yet
    std::function<bool()> Condition;
};

// The return type of a frame routine: a C++20 coroutine that suspends on the waits below and is
// resumed by the world's scheduler on the main thread. Start it with Component::StartRoutine;
// it then runs at once up to its first wait. It ends with its component.
class Routine {
public:
    struct promise_type {
        WaitState Wait;
        std::uint64_t Id = 0;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(_handle); }

    // co_await on a routine starts it as a child of the awaiting one and resumes the parent when
    // the child has finished.
    struct ChildAwaiter {
        Handle Child;
        bool await_ready() const noexcept { return !Child; }
        void await_suspend(Handle parent);
        void await_resume() {}
    };
    ChildAwaiter operator co_await() &&;

private:
    Handle _handle;
};

// A wait: co_await one of these inside a routine.
struct Wait {
    WaitState State;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Seconds of scaled game time. Zero or less resumes on the next frame.
Wait WaitSeconds(double seconds);
// Seconds of real (unscaled) time.
Wait WaitRealSeconds(double seconds);
// Resumes in the next frame's routine moment.
Wait NextFrame();
// Resumes at the end of this frame, after drawing.
Wait EndOfFrame();
// Resumes right after the next physics step.
Wait NextPhysicsStep();
// Resumes once the load is done (checked in the routine moment of each frame).
Wait WaitForLoad(std::shared_ptr<SceneLoad> load);
// Resumes once the condition holds (checked in the routine moment of each frame).
Wait WaitUntil(std::function<bool()> condition);

using RoutineId = std::uint64_t;

} // namespace pw
