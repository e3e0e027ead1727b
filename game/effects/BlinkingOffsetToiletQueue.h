#pragma once

#include "game/effects/BlinkingOffset.h"

namespace pw::game {

// The eyes of the toilet queue, figures 02 to 04.
class BlinkingOffsetToiletQueue : public BlinkingOffset {
    PW_TYPE(BlinkingOffsetToiletQueue)
protected:
    std::span<const Row> Rows() const override;
};

} // namespace pw::game
