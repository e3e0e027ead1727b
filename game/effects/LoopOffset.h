#pragma once

#include "game/effects/BlinkingOffset.h"

namespace pw::game {

// The general one: any state named "Loop" or "Loop_" offsets "Offset" by up to 0.5 s.
class LoopOffset : public BlinkingOffset {
    PW_TYPE(LoopOffset)
protected:
    std::span<const Row> Rows() const override;
};

} // namespace pw::game
