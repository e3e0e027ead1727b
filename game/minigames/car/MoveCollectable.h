#pragma once

#include "game/minigames/car/MoveObject.h"

namespace pw::game {

// A heart: picked up by the player's car, then sent back to its edge.
class MoveCollectable : public MoveObject {
    PW_TYPE(MoveCollectable)
public:
    // Hearts come down off this object's lane (the player's car), so that they have to be
    // fetched: the lane x keeps at least KeepAwayDistance (units, default 0: anywhere) from the
    // object's x when the heart sets off from its edge.
    Ref<Object> KeepAwayFrom;
    float KeepAwayDistance = 0.0f;

    static void Describe(TypeBuilder<MoveCollectable>& t);

    void SetupBounds() override;
    float NextLaneX() override;
    // The same as ResetObject (for designer events).
    void PickedUp();
};

} // namespace pw::game
