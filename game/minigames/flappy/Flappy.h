#pragma once

#include "platform/core/Math.h"
#include "platform/toolkit/PlayableCharacter.h"
#include "platform/toolkit/ToolkitEvents.h"

namespace pw::game {

class FlappyGameController;

// The flappy character: the first tap starts the run (the body falls from then on, gravity scale
// 4), each tap while the run is in progress sets its velocity to FlapForce (no closer than
// CooldownBetweenFlaps; each flap also sends the toolkit event "Jump"), entering an "Obstacle" trigger scores
// and hitting an "Obstacle" ends the run.
class Flappy : public toolkit::PlayableCharacter {
    PW_TYPE(Flappy)
public:
    Vec3 FlapForce{0.0f, 8.0f, 0.0f};
    // Seconds; default 0.1.
    float CooldownBetweenFlaps = 0.1f;
    Ref<FlappyGameController> _gameController;

    static void Describe(TypeBuilder<Flappy>& t);

    void MainActionStart() override;
    void MainActionEnd() override {}
    // Floats again until the next tap.
    void ResetPlayer();
    void Die() override;
    void GameStart() {}
    void OnToolkitEvent(const std::string& name);

    bool IsActive() const { return _isActive; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnContactEnter(const Contact& contact) override;

protected:
    void UpdateAnimator() override;

private:
    bool _jumping = false;
    double _lastFlapTime = -1e9;
    bool _isActive = false;
    Ref<Rigidbody2D> _rb;
    toolkit::ToolkitEventSubscription _events;
};

} // namespace pw::game
