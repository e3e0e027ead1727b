#pragma once

#include "game/effects/BlinkingOffset.h"

namespace pw::game {

// The eyes of the two guys of the clique.
class BlinkingOffsetClique : public BlinkingOffset {
    PW_TYPE(BlinkingOffsetClique)
protected:
    std::span<const Row> Rows() const override;
};

} // namespace pw::game
