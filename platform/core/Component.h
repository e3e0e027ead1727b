#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pw {

class Object;
class World;
struct Contact;
class Collider2D;
struct PointerEvent;

// A part attached to one scene object. The world calls the hooks below at fixed moments of the
// frame (see World::Frame). Hooks are called only while the object is active in the hierarchy
// and, except OnCreate, while the component is enabled.
class Component : public Reflected, public std::enable_shared_from_this<Component> {
    PW_TYPE(Component)
public:
    Component();
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    static void Describe(TypeBuilder<Component>& t);

    Object& GetObject() const { return *_object; }
    World& GetWorld() const;

    // Enabled flag, default true. Changing it calls OnEnable / OnDisable once when the object is active.
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return _destroyed; }
    // Whether the component is a behaviour: something that acts, as opposed to the parts that
    // give an object its looks and its body (renderers, colliders, rigid bodies), which say no.
    // Switches that quiet an object (ObjectDisabler) turn only the behaviours off.
    virtual bool IsBehaviour() const { return true; }
    bool HasStarted() const { return _started; }
    // What a Ref keeps: it reads empty once the component is destroyed.
    const Handle& GetHandle() const { return _handle; }

    template <class T> T* Get() const;

    // Frame routines owned by this component.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Delayed calls of a reflected operation (no arguments) by its name.
    void CallLater(std::string_view operation, float delaySeconds);
    void CallRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    // Cancels the pending calls of one operation, or all of them with an empty name.
    void CancelCall(std::string_view operation = {});
    bool IsCallPending(std::string_view operation = {}) const;

    // Lifecycle hooks, in frame order.
    virtual void OnCreate() {} // once, when the object is first active (after every field is loaded)
    virtual void OnEnable() {} // on becoming active and enabled
    virtual void OnFirstFrame() {
    } // before the first per-frame hook, in the frame after creation at the latest
    virtual void OnPhysicsStep() {} // each fixed physics step, before the simulation
    virtual void OnFrame() {}       // each frame
    virtual void OnLateFrame() {}   // each frame after routines and tweens
    virtual void OnDisable() {}     // on leaving the active and enabled state
    virtual void OnDestroy() {}     // when destroyed (only if OnCreate ran)
    virtual void OnQuit() {}        // when the application quits, before destruction
    virtual void OnValidate() {}    // when the content checker validates the component

    // Physics messages, delivered after the simulation in the physics part of the frame.
    virtual void OnContactEnter(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactExit(const Contact&) {}
    virtual void OnTriggerEnter(Collider2D&) {}
    virtual void OnTriggerStay(Collider2D&) {}
    virtual void OnTriggerExit(Collider2D&) {}

    // Pointer messages, delivered by the pointer dispatcher.
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}

private:
    friend class Object;
    friend class World;
    // Places in the world's lists (see World::Register), NoSlot where it is in none.
    enum Slot { AllSlot, UnstartedSlot, PhysicsStepSlot, FrameSlot, LateFrameSlot, SlotCount };
    static constexpr std::uint32_t NoSlot = ~0u;
    void MarkDestroyed();

    // What a pass reads of every component first, together.
    Object* _object = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _destroyed = false;
    bool _enabledCalled = false; // OnEnable called without a matching OnDisable
    bool _inTypeLists = false;
    Handle _handle;
    World* _registeredIn = nullptr;
    std::uint32_t _slots[SlotCount] = {NoSlot, NoSlot, NoSlot, NoSlot, NoSlot};
};

} // namespace pw

// Objects and components are used together; either header brings both.
#include "platform/core/Object.h"
