#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw::game {

// Moves its object each frame along Direction by Speed / 10 times the level speed (1 without a
// level) units per second, and speeds up by Acceleration per second. Pooled objects start again
// at their own initial speed each time they are enabled.
class MovingObject : public Component {
    PW_TYPE(MovingObject)
public:
    float Speed = 0.0f;
    float Acceleration = 0.0f;
    Vec3 Direction{-1.0f, 0.0f, 0.0f};
    bool DirectionCanBeChangedBySpawner = true;

    static void Describe(TypeBuilder<MovingObject>& t);

    const Vec3& Movement() const { return _movement; }
    void SetDirection(Vec3 newDirection);
    // The per-frame step.
    void Move();

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override { Move(); }

private:
    Vec3 _movement{0.0f};
    float _initialSpeed = 0.0f;
};

} // namespace pw::game
