/*
 * Runs coroutines and delayed calls for components at fixed moments of the frame. Start stores an
 * entry and resumes it at once; after that, each moment collects the entries whose wait is due and
 * resumes them, while a child's end resumes its parent directly. Ended entries and cancelled calls
 * are only marked, and Compact removes them at the end of Tick when no coroutine is on the stack.
 * Marking instead of erasing keeps indices and entry pointers usable while routines start and stop
 * one another.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

#include <algorithm>

namespace pw {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (auto& e : _entries) {
        if (e->Handle && !e->Running) {
            e->Handle.destroy();
            e->Handle = {};
        }
        e->Finished = true;
    }
    _entries.clear();
    _calls.clear();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) {
        return 0;
    }
    auto entry = std::make_unique<Entry>();
    entry->Id = _nextId++;
    entry->Owner = owner.weak_from_this();
    // The address is only compared, never followed; Owner tells whether the component still
    // exists.
    entry->OwnerKey = &owner;
    entry->Handle = routine.Release();
    entry->Handle.promise().Id = entry->Id;
    // Entries are held by unique_ptr, so this pointer survives growth of the vector when the
    // routine starts others.
    Entry* raw = entry.get();
    // Stored before the first resume, so the routine can already be found and stopped by id while
    // it runs.
    _entries.push_back(std::move(entry));
    Resume(*raw);
    return raw->Id;
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(RoutineId id) {
    for (auto& e : _entries) {
        if (e->Id == id) {
            return e.get();
        }
    }
    return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(RoutineId id) const {
    for (const auto& e : _entries) {
        if (e->Id == id) {
            return e.get();
        }
    }
    return nullptr;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    const Entry* e = FindEntry(id);
    return e != nullptr && !e->Finished && !e->Cancelled;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(
        _entries.begin(), _entries.end(), [](const auto& e) { return !e->Finished && !e->Cancelled; }));
}

// Ends a routine and, first, its unfinished children, recursively. An unknown or finished id does
// nothing.
void RoutineScheduler::Stop(RoutineId id) {
    Entry* e = FindEntry(id);
    if (e == nullptr || e->Finished) {
        return;
    }
    // Children end with their parent.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i]->Parent == id && !_entries[i]->Finished) {
            Stop(_entries[i]->Id);
        }
    }
    // A coroutine that is executing cannot be destroyed. It is marked here, and Resume destroys
    // the frame once control comes back from it.
    if (e->Running) {
        e->Cancelled = true;
        return;
    }
    if (e->Handle) {
        e->Handle.destroy();
        e->Handle = {};
    }
    e->Finished = true;
}

// Stopping one entry may also finish its children further on, so each entry's Finished flag is
// tested when the loop reaches it.
void RoutineScheduler::StopAll(const Component& owner) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i]->OwnerKey == &owner && !_entries[i]->Finished) {
            Stop(_entries[i]->Id);
        }
    }
}

// Runs a coroutine to its next suspension, then acts on how it stopped: cancelled, finished or
// waiting for a new child.
void RoutineScheduler::Resume(Entry& entry) {
    if (entry.Finished || entry.Cancelled || !entry.Handle) {
        return;
    }
    // The shared pointer also keeps the component alive until the resume is over.
    std::shared_ptr<Component> owner = entry.Owner.lock();
    if (!owner || owner->IsDestroyed()) {
        Stop(entry.Id);
        return;
    }
    // Counts nested resumes, since a routine may start another or wake its parent from in here.
    // Compact does nothing until the count is back to zero.
    ++_depth;
    entry.Running = true;
    entry.Handle.resume();
    entry.Running = false;
    --_depth;
    // Tested before done(), so a routine that stopped itself does not go through Finish and wake a
    // parent.
    if (entry.Cancelled) {
        entry.Handle.destroy();
        entry.Handle = {};
        entry.Finished = true;
        return;
    }
    if (entry.Handle.done()) {
        Finish(entry);
        return;
    }
    WaitState& wait = entry.Handle.promise().Wait;
    if (wait.Kind == WaitKind::Child && wait.ChildHandle) {
        auto child = std::make_unique<Entry>();
        child->Id = _nextId++;
        child->Owner = entry.Owner;
        child->OwnerKey = entry.OwnerKey;
        // WaitState holds an untyped handle. Going through the address restores the promise type,
        // which is needed to set the id.
        child->Handle = Routine::Handle::from_address(wait.ChildHandle.address());
        child->Handle.promise().Id = child->Id;
        child->Parent = entry.Id;
        // Set before the child runs, because it may finish without ever waiting. If parent 4
        // awaits child 5, Finish on 5 finds wait.Child equal to 5 and resumes 4 inside this same
        // call.
        wait.Child = child->Id;
        wait.ChildHandle = {};
        Entry* raw = child.get();
        _entries.push_back(std::move(child));
        Resume(*raw);
    }
}

void RoutineScheduler::Finish(Entry& entry) {
    entry.Handle.destroy();
    entry.Handle = {};
    entry.Finished = true;
    if (entry.Parent == 0) {
        return;
    }
    // The parent may have been stopped meanwhile, so it is looked up again and resumed only if it
    // still waits for this very child.
    Entry* parent = FindEntry(entry.Parent);
    if (parent != nullptr && !parent->Finished && parent->Handle) {
        const WaitState& wait = parent->Handle.promise().Wait;
        if (wait.Kind == WaitKind::Child && wait.Child == entry.Id) {
            Resume(*parent);
        }
    }
}

// Decides whether a wait ends at this moment. Most kinds belong to Tick; conditions are evaluated
// here, while the due list is collected and before any routine in it resumes.
bool RoutineScheduler::IsDue(const Entry& entry, Moment moment) const {
    const WaitState& wait = entry.Handle.promise().Wait;
    const Time& time = _world.GetTime();
    switch (wait.Kind) {
    case WaitKind::PhysicsStep:
        return moment == Moment::PhysicsStep && time.PhysicsStepCount > wait.PhysicsStep;
    case WaitKind::EndOfFrame:
        return moment == Moment::EndOfFrame;
    case WaitKind::GameSeconds:
        // WaitSeconds(0.5) made at game time 2.0 in frame 100 has Until 2.5, so it comes due in
        // the first later frame that reaches 2.5. The small margin absorbs rounding in the summed
        // clock.
        return moment == Moment::Tick && time.FrameCount > wait.Frame && time.GameTime + 1e-6 >= wait.Until;
    case WaitKind::RealSeconds:
        return moment == Moment::Tick && time.FrameCount > wait.Frame && time.RealTime + 1e-6 >= wait.Until;
    case WaitKind::NextFrame:
        return moment == Moment::Tick && time.FrameCount > wait.Frame;
    case WaitKind::Load:
        return moment == Moment::Tick && (!wait.Load || wait.Load->IsDone());
    case WaitKind::Until:
        return moment == Moment::Tick && (!wait.Condition || wait.Condition());
    case WaitKind::None:
        return moment == Moment::Tick;
    case WaitKind::Child:
        // Finish resumes the parent, so no moment has to.
        return false;
    }
    return false;
}

void RoutineScheduler::RunMoment(Moment moment) {
    // Routines started or suspended during this pass wait for the next one.
    std::vector<RoutineId> due;
    for (const auto& e : _entries) {
        if (!e->Finished && !e->Cancelled && !e->Running && e->Handle && IsDue(*e, moment)) {
            due.push_back(e->Id);
        }
    }
    for (RoutineId id : due) {
        // Looked up again by id, because a routine resumed earlier in this pass may have stopped
        // this one.
        Entry* e = FindEntry(id);
        if (e != nullptr && !e->Finished && !e->Running && e->Handle) {
            Resume(*e);
        }
    }
}

void RoutineScheduler::AfterPhysicsStep() {
    RunMoment(Moment::PhysicsStep);
}

void RoutineScheduler::Tick() {
    RunMoment(Moment::Tick);
    const double now = _world.GetTime().GameTime;
    // Calls added by the operations below lie past this count and wait for the next tick.
    std::size_t count = _calls.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_calls[i].Cancelled || _calls[i].Due > now + 1e-6) {
            continue;
        }
        std::shared_ptr<Component> owner = _calls[i].Owner.lock();
        if (!owner || owner->IsDestroyed()) {
            _calls[i].Cancelled = true;
            continue;
        }
        if (!owner->GetObject().ActiveInHierarchy()) {
            continue; // held until the object is active again
        }
        // Copied, because the invoked operation may add calls and so move the elements of _calls.
        std::string operation = _calls[i].Operation;
        if (_calls[i].Repeat > 0.0) {
            // Advances from the planned time, not from now, so delays do not add up: due at 2.0
            // with repeat 0.5 gives 2.5 even if it ran at 2.1. A late call runs once per tick
            // until it has caught up.
            _calls[i].Due += _calls[i].Repeat;
        } else {
            // Marked before the operation runs, so IsCallPending is already false inside it unless
            // it schedules itself again.
            _calls[i].Cancelled = true;
        }
        const MethodInfo* method = owner->GetType().FindMethod(operation);
        if (method == nullptr) {
            Log::Error("Delayed call: " + owner->GetType().Name + " on " + owner->GetObject().Path() +
                       " has no operation named " + operation);
            continue;
        }
        ReadContext rc;
        rc.File = owner->GetObject().Path();
        rc.Field = operation;
        method->Invoke(*owner, {}, rc);
    }
    Compact();
}

void RoutineScheduler::EndOfFrame() {
    RunMoment(Moment::EndOfFrame);
}

void RoutineScheduler::CallLater(Component& owner, std::string operation, double delay, double repeat) {
    Call call;
    call.Owner = owner.weak_from_this();
    call.OwnerKey = &owner;
    call.Operation = std::move(operation);
    // A negative delay counts as zero, which makes the call due at the next check in Tick.
    call.Due = _world.GetTime().GameTime + std::max(0.0, delay);
    call.Repeat = repeat;
    _calls.push_back(std::move(call));
}

// Cancels the owner's calls with this name, or all of its calls when the name is empty. They are
// only marked, since Tick may be walking the list by index.
void RoutineScheduler::CancelCall(const Component& owner, std::string_view operation) {
    for (Call& c : _calls) {
        if (c.OwnerKey == &owner && (operation.empty() || c.Operation == operation)) {
            c.Cancelled = true;
        }
    }
}

bool RoutineScheduler::IsCallPending(const Component& owner, std::string_view operation) const {
    for (const Call& c : _calls) {
        if (!c.Cancelled && c.OwnerKey == &owner && (operation.empty() || c.Operation == operation) &&
            !c.Owner.expired()) {
            return true;
        }
    }
    return false;
}

void RoutineScheduler::Compact() {
    // Inside a resume, callers up the stack still hold references to entries, so nothing may be
    // erased yet.
    if (_depth > 0) {
        return;
    }
    std::erase_if(_entries, [](const auto& e) { return e->Finished && !e->Running; });
    std::erase_if(_calls, [](const Call& c) { return c.Cancelled; });
}

} // namespace pw
