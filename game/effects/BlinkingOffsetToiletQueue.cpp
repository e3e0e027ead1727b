/*
 * Supplies the rows for three figures to the inherited OnStateEnter.
 */
#include "game/effects/BlinkingOffsetToiletQueue.h"

namespace pw::game {

PW_COMPONENT(BlinkingOffsetToiletQueue, BlinkingOffset)

namespace {

// These are short state names without a layer prefix, and each row writes a parameter of its own.
constexpr BlinkingOffset::Row kToiletQueue[] = {
    {"02Eyes", "02EyesLoop", "02EyesOffset", 0.8f},
    {"03Eyes", "03EyesLoop", "03EyesOffset", 0.8f},
    {"04Eyes", "04EyesLoop", "04EyesOffset", 0.8f},
};

} // namespace

std::span<const BlinkingOffset::Row> BlinkingOffsetToiletQueue::Rows() const {
    return kToiletQueue;
}

} // namespace pw::game
