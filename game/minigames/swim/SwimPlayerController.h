#pragma once

#include "platform/core/DesignerEvent.h"
#include "platform/core/Math.h"
#include "platform/toolkit/PlayableCharacter.h"

namespace pw {
class ParticleSystem;
}

namespace pw::game {

// The swimmer: each tap kicks it upwards (its velocity set to FlapForce, no closer than
// CooldownBetweenFlaps), and between kicks it sinks, its sinking slowed by GravityAdjuster. It
// always drifts back towards its start x. Created kinematic; GameStart makes it dynamic.
class SwimPlayerController : public toolkit::PlayableCharacter {
    PW_TYPE(SwimPlayerController)
public:
    Vec3 FlapForce{0.0f, 4.0f, 0.0f};
    // Seconds; default 0.2.
    float CooldownBetweenFlaps = 0.2f;
    Ref<ParticleSystem> AirParticles;
    // Factors on the velocity while sinking; default (1, 1): unchanged.
    Vec2 GravityAdjuster{1.0f, 1.0f};
    DesignerEvent OnFlap;

    static void Describe(TypeBuilder<SwimPlayerController>& t);

    void MainActionStart() override;
    void MainActionEnd() override {}
    void GameStart();
    void OnToolkitEvent(const std::string& name);
    void Breathe();

    void OnCreate() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

protected:
    void UpdateAnimator() override;

private:
    Ref<Rigidbody2D> _rigidBody;
    bool _jumping = false;
    double _lastFlapTime = -1e9;
};

} // namespace pw::game
