#pragma once

#include "platform/core/PointerCamera.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/input/PointerEvent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pw {

class PointerRaycaster;

// Something under the pointer that can receive pointer messages.
struct PointerHit {
    Object* Target = nullptr;
    float Distance = 0.0f; // along the camera ray; 0 for UI
    Vec3 WorldPosition{0.0f};
    const PointerCamera* Camera = nullptr; // nullptr for UI drawn on the screen
};

// A source of pointer targets. UI registers one (or one per canvas) with a high priority;
// scene colliders are found by the dispatcher's own raycaster at priority 0.
class PointerRaycaster {
public:
    virtual ~PointerRaycaster() = default;
    // Adds the targets under the screen point (pixels, origin top-left), topmost first.
    virtual void Raycast(Vec2 screenPosition, std::vector<PointerHit>& hits) = 0;
    // Raycasters are asked from the highest priority down; the first that finds anything wins.
    int Priority = 0;
};

// An orthographic view looking along +z: Size is half the view's height in world units,
// Position the view's centre (its z is where rays start).
class OrthographicPointerCamera : public PointerCamera {
public:
    Vec3 Position{0.0f, 0.0f, -10.0f};
    float Size = 5.0f;
    int ScreenWidth = 1280;
    int ScreenHeight = 720;
    Ray ScreenPointToRay(Vec2 screenPosition) const override;
};

// Delivers pointer messages in the pointer moment of the frame, for the primary and secondary
// buttons. A press goes to the first target under the pointer: UI raycasters first (topmost
// element first), else 2D colliders and 3D box colliders under the camera rays, nearest first.
// That object gets OnPointerDown; once the pointer has moved DragThreshold pixels from the
// press it gets OnBeginDrag and then OnDrag on every frame the pointer moves; on release it
// gets OnPointerUp, OnPointerClick when the release is over it, and OnEndDrag when it was
// dragged. Messages go to the enabled components of the target object, in component order,
// immediately.
class PointerDispatcher : public Service {
public:
    static constexpr int ServicePriority = 200;

    explicit PointerDispatcher(World& world);
    ~PointerDispatcher() override;

    float DragThreshold = 10.0f; // pixels

    void AddRaycaster(PointerRaycaster* raycaster);
    void RemoveRaycaster(PointerRaycaster* raycaster);
    // Used while no camera is registered in PointerCameras; its screen size follows the input's.
    OrthographicPointerCamera& DefaultCamera() { return _defaultCamera; }

    // Every target under a screen point, in delivery order (first wins).
    std::vector<PointerHit> TargetsAt(Vec2 screenPosition);

    // Whether this frame's primary press went to a UI element or a scene object.
    bool PressTaken() const { return _pressTaken; }
    // The object holding the primary button's press, while it is held.
    Object* PressedObject() const;

    void OnPointer() override;

private:
    struct Press {
        Ref<Object> Target;
        bool Active = false;
        bool Dragging = false;
        Vec2 Position{0.0f};
        PointerHit Hit;
    };
    class ColliderRaycaster;
    void Dispatch(PointerButton button, Press& press);

    World& _world;
    std::vector<PointerRaycaster*> _raycasters;
    PointerCameras& _cameras;
    OrthographicPointerCamera _defaultCamera;
    std::unique_ptr<ColliderRaycaster> _colliders;
    Press _presses[2];
    bool _pressTaken = false;
};

} // namespace pw
