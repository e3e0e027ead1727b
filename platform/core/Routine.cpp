/*
 * Builds the wait states that routines suspend on and manages ownership of coroutine handles. A
 * wait records its target and the current clock counters when it is made, and co_await copies it
 * into the promise, where the scheduler reads it. Awaiting another routine passes its handle along
 * in the same way.
 */
#include "platform/core/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <cstdlib>

namespace pw {

// The exception stops here and the coroutine goes on to its final suspend point, so the scheduler
// sees it as finished and resumes a waiting parent as usual.
void Routine::promise_type::unhandled_exception() {
    Log::Error("A frame routine ended with an exception");
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = other._handle;
        // Emptied so that only one Routine destroys the frame.
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

void Wait::await_suspend(Routine::Handle h) {
    h.promise().Wait = State;
}

namespace {
Wait MakeWait(WaitKind kind, double seconds = 0.0) {
    Wait w;
    w.State.Kind = kind;
    World* world = World::Current();
    if (world != nullptr) {
        const Time& t = world->GetTime();
        if (kind == WaitKind::GameSeconds) {
            w.State.Until = t.GameTime + seconds;
            if (seconds <= 0.0) {
                // A wait of zero or less needs no clock target, only a later frame.
                w.State.Kind = WaitKind::NextFrame;
            }
        } else if (kind == WaitKind::RealSeconds) {
            w.State.Until = t.RealTime + seconds;
        }
        // The counters mark where the wait began, so it cannot come due in the same frame or
        // physics step.
        w.State.Frame = t.FrameCount;
        w.State.PhysicsStep = t.PhysicsStepCount;
    }
    return w;
}
} // namespace

Wait WaitSeconds(double seconds) {
    return MakeWait(WaitKind::GameSeconds, seconds);
}
Wait WaitRealSeconds(double seconds) {
    return MakeWait(WaitKind::RealSeconds, seconds);
}
Wait NextFrame() {
    return MakeWait(WaitKind::NextFrame);
}
Wait EndOfFrame() {
    return MakeWait(WaitKind::EndOfFrame);
}
Wait NextPhysicsStep() {
    return MakeWait(WaitKind::PhysicsStep);
}

Wait WaitForLoad(std::shared_ptr<SceneLoad> load) {
    Wait w = MakeWait(WaitKind::Load);
    w.State.Load = std::move(load);
    return w;
}

Wait WaitUntil(std::function<bool()> condition) {
    Wait w = MakeWait(WaitKind::Until);
    w.State.Condition = std::move(condition);
    return w;
}

Routine::ChildAwaiter Routine::operator co_await() && {
    // Releasing the handle keeps the awaited temporary from destroying the child's frame when it
    // goes out of scope.
    return ChildAwaiter{Release()};
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
    // The scheduler starts the child when the parent has suspended, and resumes the parent
    // once the child has finished.
    WaitState& wait = parent.promise().Wait;
    // Clears what the parent's previous wait left behind, such as its condition or load.
    wait = WaitState{};
    wait.Kind = WaitKind::Child;
    wait.ChildHandle = Child;
}

} // namespace pw
