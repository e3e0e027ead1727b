/*
 * Moves its object by a fixed step per frame: at 60 frames a second, 0.01 in MoveSpeed.x makes 0.6
 * units a second.
 */
#include "game/effects/MovingBackgrounds.h"

#include "platform/core/Object.h"

namespace pw::game {

PW_COMPONENT(MovingBackgrounds, Component)

void MovingBackgrounds::Describe(TypeBuilder<MovingBackgrounds>& t) {
    t.Field("MoveSpeed", &MovingBackgrounds::MoveSpeed);
}

void MovingBackgrounds::OnFrame() {
    Object& o = GetObject();
    o.SetPosition(o.Position() + MoveSpeed);
}

} // namespace pw::game
