/*
 * Supplies the three-row table that the inherited OnStateEnter walks on state entry.
 */
#include "game/effects/BlinkingOffsetPartyGroup.h"

namespace pw::game {

PW_COMPONENT(BlinkingOffsetPartyGroup, BlinkingOffset)

namespace {

// Girl01's offset is drawn from 0 to 0.5, while the other two use 0 to 0.8.
constexpr BlinkingOffset::Row kPartyGroup[] = {
    {"Eyes_Girl01.Anim_Eyes_Girl01", "Eyes_Girl01.Anim_Eyes_Girl01Loop", "OffsetEyesGirl01", 0.5f},
    {"Eyes_Girl02.Anim_Eyes_Girl02", "Eyes_Girl02.Anim_Eyes_Girl02Loop", "OffsetEyesGirl02", 0.8f},
    {"Eyes_Guy.Anim_Eyes_Guy", "Eyes_Guy.Anim_Eyes_GuyLoop", "OffsetEyesGuy", 0.8f},
};

} // namespace

std::span<const BlinkingOffset::Row> BlinkingOffsetPartyGroup::Rows() const {
    return kPartyGroup;
}

} // namespace pw::game
