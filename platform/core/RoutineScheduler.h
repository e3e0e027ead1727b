#pragma once

#include "platform/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace pw {

class Component;
class World;

// Runs the frame routines and delayed calls of every component. Routines resume in the order
// they were started; a routine started inside another runs at once up to its first wait.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : _world(world) {}
    ~RoutineScheduler();

    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineId id) const;
    std::size_t Count() const;

    void CallLater(Component& owner, std::string operation, double delay, double repeat);
    void CancelCall(const Component& owner, std::string_view operation);
    bool IsCallPending(const Component& owner, std::string_view operation) const;

    // Frame moments.
    void AfterPhysicsStep();
    void Tick();       // waits on time, frames, loads, conditions; then due delayed calls
    void EndOfFrame(); // end-of-frame waits
    void Clear();

private:
    struct Entry {
        RoutineId Id = 0;
        std::weak_ptr<Component> Owner;
        const Component* OwnerKey = nullptr;
        Routine::Handle Handle;
        RoutineId Parent = 0;
        bool Running = false;
        bool Finished = false;
        bool Cancelled = false;
    };
    struct Call {
        std::weak_ptr<Component> Owner;
        const Component* OwnerKey = nullptr;
        std::string Operation;
        double Due = 0.0;
        double Repeat = -1.0;
        bool Cancelled = false;
    };
    enum class Moment { PhysicsStep, Tick, EndOfFrame };

    Entry* FindEntry(RoutineId id);
    const Entry* FindEntry(RoutineId id) const;
    void Resume(Entry& entry);
    bool IsDue(const Entry& entry, Moment moment) const;
    void RunMoment(Moment moment);
    void Finish(Entry& entry);
    void Compact();

    World& _world;
    std::vector<std::unique_ptr<Entry>> _entries;
    std::vector<Call> _calls;
    RoutineId _nextId = 1;
    int _depth = 0;
};

} // namespace pw
