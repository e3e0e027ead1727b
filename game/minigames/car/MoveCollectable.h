#pragma once

#include "game/minigames/car/MoveObject.h"

namespace pw::game {

// A heart: picked up by the player's car, then sent back to its edge.
class MoveCollectable : public MoveObject {
    PW_TYPE(MoveCollectable)
public:
    static void Describe(TypeBuilder<MoveCollectable>& t);

    void SetupBounds() override;
    // The same as ResetObject (for designer events).
    void PickedUp();
};

} // namespace pw::game
