#include "game/minigames/car/MoveCollectable.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace pw::game {

PW_COMPONENT(MoveCollectable, MoveObject)

namespace {
// Hearts use the whole road.
constexpr Vec2 HeartLanes{-7.0f, 3.2f};
} // namespace

void MoveCollectable::Describe(TypeBuilder<MoveCollectable>& t) {
    t.Field("KeepAwayFrom", &MoveCollectable::KeepAwayFrom)
        .Field("KeepAwayDistance", &MoveCollectable::KeepAwayDistance);
    t.Method("PickedUp", &MoveCollectable::PickedUp);
}

float MoveCollectable::NextLaneX() {
    const Object* away = KeepAwayFrom.Get();
    const float low = _moveBoundsX.x;
    const float high = _moveBoundsX.y;
    if (away == nullptr || !(KeepAwayDistance > 0.0f)) {
        return MoveObject::NextLaneX();
    }
    // The kept-away object's x in the space the lane x is measured in (the parent's; no rotation).
    float x = away->Position().x;
    if (const Object* parent = GetObject().Parent()) {
        const float scale = parent->WorldScale().x;
        x = (x - parent->Position().x) / (std::fabs(scale) > 1e-6f ? scale : 1.0f);
    }
    const float left = std::max(0.0f, std::min(high, x - KeepAwayDistance) - low);
    const float right = std::max(0.0f, high - std::max(low, x + KeepAwayDistance));
    if (left + right <= 0.0f) {
        return MoveObject::NextLaneX(); // no room off the lane: anywhere
    }
    // One draw over both sides, so a run takes as many draws from the seeded source as before.
    const float r = Random::Range(0.0f, left + right);
    return r < left ? low + r : std::max(low, x + KeepAwayDistance) + (r - left);
}

void MoveCollectable::SetupBounds() {
    _moveBoundsX = HeartLanes;
}

void MoveCollectable::PickedUp() {
    ResetObject();
}

} // namespace pw::game
