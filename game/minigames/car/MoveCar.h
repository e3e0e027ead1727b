#pragma once

#include "game/minigames/car/MoveObject.h"

namespace pw::game {

// Another car: shakes on its springs, and when the player's car or another obstacle bumps it,
// it is knocked away spinning and comes back once it has left the road's square.
class MoveCar : public MoveObject {
    PW_TYPE(MoveCar)
public:
    void SetupBounds() override;
    void OnContactEnter(const Contact& contact) override;
};

} // namespace pw::game
