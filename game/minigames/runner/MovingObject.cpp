/*
 * Carries an object along a straight line at a speed that grows over time and scales with the
 * current level. Creation stores the configured speed, enabling puts it back, and the frames in
 * between change Speed itself.
 */
#include "game/minigames/runner/MovingObject.h"

#include "platform/core/World.h"
#include "platform/toolkit/RunLevel.h"

namespace pw::game {

PW_COMPONENT(MovingObject, Component)

void MovingObject::Describe(TypeBuilder<MovingObject>& t) {
    t.Field("Speed", &MovingObject::Speed)
        .Field("Acceleration", &MovingObject::Acceleration)
        .Field("Direction", &MovingObject::Direction)
        .Field("DirectionCanBeChangedBySpawner", &MovingObject::DirectionCanBeChangedBySpawner);
    t.Method("SetDirection", &MovingObject::SetDirection);
}

void MovingObject::OnCreate() {
    _initialSpeed = Speed;
}

void MovingObject::OnEnable() {
    Speed = _initialSpeed;
}

void MovingObject::SetDirection(Vec3 newDirection) {
    if (DirectionCanBeChangedBySpawner) {
        Direction = newDirection;
    }
}

void MovingObject::Move() {
    float dt = static_cast<float>(GetWorld().GetTime().DeltaTime);
    toolkit::RunLevel* level = toolkit::RunLevel::Current();
    float levelSpeed = level != nullptr ? level->LevelSpeed() : 1.0f;
    // Speed 50 at level speed 2 and a 0.02 s frame moves 0.2 units. Direction is not normalised,
    // so its length scales the step too.
    _movement = Direction * (Speed / 10.0f) * levelSpeed * dt;
    GetObject().Translate(_movement);
    Speed += Acceleration * dt;
}

} // namespace pw::game
