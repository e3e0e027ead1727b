#include "game/minigames/car/MoveCollectable.h"

namespace pw::game {

PW_COMPONENT(MoveCollectable, MoveObject)

namespace {
// Hearts use the whole road.
constexpr Vec2 HeartLanes{-7.0f, 3.2f};
} // namespace

void MoveCollectable::Describe(TypeBuilder<MoveCollectable>& t) {
    t.Method("PickedUp", &MoveCollectable::PickedUp);
}

void MoveCollectable::SetupBounds() {
    _moveBoundsX = HeartLanes;
}

void MoveCollectable::PickedUp() {
    ResetObject();
}

} // namespace pw::game
