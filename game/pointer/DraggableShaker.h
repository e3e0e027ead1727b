#pragma once

#include "game/pointer/ValueCurve.h"
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"

#include <vector>

namespace pw::game {

// Shakes a physical body with a few alternating pushes while its gravity (and that of the
// affected limbs) is off: 0.1 s after a press anywhere, or, with ApplyOnDrag, when a ragdoll
// drag of the body begins. The first push is half strength, the next ones full strength in
// alternating directions, _duration / _shakeMoves seconds apart; gravity comes back after the
// last interval.
class DraggableShaker : public Component {
    PW_TYPE(DraggableShaker)
public:
    // Shake when a ragdoll drag of this body begins instead of on any press; default false.
    bool ApplyOnDrag = false;
    // Direction and strength of one push, as a force (newtons); default (10, 15).
    Vec2 _shakeVector{10.0f, 15.0f};
    // Number of pushes; default 2.
    int _shakeMoves = 2;
    // Seconds the whole shake lasts; default 0.75.
    float _duration = 0.75f;
    // Strength factor by progress 0..1; default constant 1.
    ValueCurve _shakeCurve = ValueCurve::Line(0.0f, 1.0f, 1.0f, 1.0f);
    // Other bodies (limbs) whose gravity is off during the shake.
    std::vector<Ref<Rigidbody2D>> _affectedRigidbodies;

    static void Describe(TypeBuilder<DraggableShaker>& t);

    // Starts the shake unless one is running or the shaker is inactive.
    void ApplyShake();
    // Called by the ragdoll dragger when a drag of this body begins and on every later release:
    // shakes when ApplyOnDrag and active, then flips the active flag.
    void HandleOnDrag();

    bool IsShaking() const { return _isShaking; }
    bool IsActive() const { return _isActive; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Routine Shake();

    Ref<Rigidbody2D> _rb;
    float _cachedGravityScale = 1.0f;
    std::vector<float> _cachedGravityscales;
    bool _isShaking = false;
    bool _isActive = true;
};

} // namespace pw::game
