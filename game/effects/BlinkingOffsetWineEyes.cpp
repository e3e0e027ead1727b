/*
 * Supplies two rows to the inherited OnStateEnter, both with a ceiling of 0.6.
 */
#include "game/effects/BlinkingOffsetWineEyes.h"

namespace pw::game {

PW_COMPONENT(BlinkingOffsetWineEyes, BlinkingOffset)

namespace {

constexpr BlinkingOffset::Row kWineEyes[] = {
    {"Wine_Panel03_MonsterEyes_Watch", "Wine_Panel03_MonsterEyes_WatchLoop", "OffsetMonsterEyesWatch", 0.6f},
    {"Wine_Panel03_MonsterEyes", "Wine_Panel03_MonsterEyesLoop", "OffsetMonsterEyes", 0.6f},
};

} // namespace

// The span points at a constexpr array with static lifetime, so it stays valid after returning.
std::span<const BlinkingOffset::Row> BlinkingOffsetWineEyes::Rows() const {
    return kWineEyes;
}

} // namespace pw::game
