#pragma once

#include "game/effects/BlinkingOffset.h"

namespace pw::game {

// The monster's eyes in the wine scene's third panel, watching and not.
class BlinkingOffsetWineEyes : public BlinkingOffset {
    PW_TYPE(BlinkingOffsetWineEyes)
protected:
    std::span<const Row> Rows() const override;
};

} // namespace pw::game
