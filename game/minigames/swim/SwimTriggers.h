#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics2D.h"

#include <string>

namespace pw::game {

class CameraBehavior;

// A zone that pushes the swimmer (a collider tagged "Player") with ForceVector on every physics
// step while it stays inside; default (0, 1), a lift.
class SwimForceField : public Component {
    PW_TYPE(SwimForceField)
public:
    Vec2 ForceVector{0.0f, 1.0f};

    static void Describe(TypeBuilder<SwimForceField>& t);

    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerStay(Collider2D& other) override;

private:
    Ref<Rigidbody2D> _rb;
};

// A zone that raises TriggerEvent once, when the swimmer enters it.
class SwimGameEventTrigger : public Component {
    PW_TYPE(SwimGameEventTrigger)
public:
    DesignerEvent TriggerEvent;

    static void Describe(TypeBuilder<SwimGameEventTrigger>& t);
    void OnTriggerEnter(Collider2D& other) override;
};

// A zone that starts the camera's timed zoom once, when the swimmer enters it.
class SwimGameZoomTrigger : public Component {
    PW_TYPE(SwimGameZoomTrigger)
public:
    float _zoomLevel = 1.0f;
    float _zoomDuration = 4.0f;

    static void Describe(TypeBuilder<SwimGameZoomTrigger>& t);
    void OnFirstFrame() override;
    void OnTriggerEnter(Collider2D& other) override;

private:
    Ref<CameraBehavior> _mainCam;
};

// Sets a pooled decoration onto the sea floor (layer _layerHitMask, default "OceanFloor") each
// time it is spawned: its first child, the foot, lands on the floor below, lowered by a random
// offset of up to _randomYOffset.
class UnderwaterBottomSnap : public Component {
    PW_TYPE(UnderwaterBottomSnap)
public:
    float _randomYOffset = 0.0f;
    std::string _layerHitMask = "OceanFloor";

    static void Describe(TypeBuilder<UnderwaterBottomSnap>& t);

    void Snap();

    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    Vec2 _snapPosition{0.0f};
    Ref<Component> _poolable;
    int _listener = 0;
};

} // namespace pw::game
