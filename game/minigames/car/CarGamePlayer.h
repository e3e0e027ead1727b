#pragma once

#include "game/minigames/car/CarGameHandler.h"
#include "platform/core/Component.h"

namespace pw::game {

// The player's car: its body (the first child) shakes on its springs; a heart (a trigger tagged
// "Grabbable") goes back to its edge and, while it takes part in the game, scores a point; a
// contact with an "Obstacle" reports a hit.
class CarGamePlayer : public Component {
    PW_TYPE(CarGamePlayer)
public:
    Ref<CarGameHandler> _gameHandler;

    static void Describe(TypeBuilder<CarGamePlayer>& t);

    void OnFirstFrame() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnContactEnter(const Contact& contact) override;

private:
    CarGameHandler* Handler();
    bool _reported = false;
};

} // namespace pw::game
