#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace pw {
class Animator;
class Rigidbody2D;
} // namespace pw

namespace pw::toolkit {

// The base of a runner level's characters: the body and animator it drives, its start position,
// the drift back to its start x, the death test against the level, the distance to the ground
// below it, and the main action (tap, click, "MainAction") that the input handler passes on.
class PlayableCharacter : public Component {
    PW_TYPE(PlayableCharacter)
public:
    // Horizontal speed factor of the drift back to the start x; default 0.5 (per unit of gap).
    float ResetPositionSpeed = 0.5f;
    // Layer of the ground measured below the character; default "Ground".
    std::string GroundLayer = "Ground";
    // Distance to the ground under which the character counts as grounded; default 0.05 units.
    float GroundDistanceTolerance = 0.05f;

    // While set, each frame's reset-position step drifts the character back to its start x.
    bool ShouldResetPosition = false;
    bool Grounded = false;
    // Units from the bottom of the body to the ground below; -1 when there is none.
    float DistanceToTheGround = -1.0f;

    static void Describe(TypeBuilder<PlayableCharacter>& t);

    // Takes the body and the animator of the own object.
    void Initialize();
    void SetInitialPosition(const Vec3& position) { _initialPosition = position; }
    const Vec3& InitialPosition() const { return _initialPosition; }

    // The main action, passed on by the input handler.
    virtual void MainActionStart() {}
    virtual void MainActionEnd() {}
    // Deactivates the character's object.
    virtual void Die();

    // The rigid-body interface: the body stops (kinematic) or falls under gravity (dynamic).
    void MakeKinematic();
    void MakeDynamic();
    Rigidbody2D* Body() const;
    Animator* CharacterAnimator() const;
    // Sets an animator bool only when the animator has that parameter.
    void SetAnimatorBool(const std::string& name, bool value);

protected:
    // Each-frame steps, run in this order by the characters' OnFrame.
    virtual void UpdateAnimator();
    void ResetPosition();
    void CheckDeathConditions();
    void ComputeDistanceToTheGround();

    Vec3 _initialPosition{0.0f};

private:
    Ref<Rigidbody2D> _body;
    Ref<Animator> _animator;
};

} // namespace pw::toolkit
