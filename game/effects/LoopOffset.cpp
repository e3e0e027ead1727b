/*
 * Supplies a single row, so entering "Loop" and later "Loop_" draws Offset anew each time.
 */
#include "game/effects/LoopOffset.h"

namespace pw::game {

PW_COMPONENT(LoopOffset, BlinkingOffset)

namespace {

constexpr BlinkingOffset::Row kLoop[] = {
    {"Loop", "Loop_", "Offset", 0.5f},
};

} // namespace

std::span<const BlinkingOffset::Row> LoopOffset::Rows() const {
    return kLoop;
}

} // namespace pw::game
