#pragma once

#include "game/effects/BlinkingOffset.h"

namespace pw::game {

// The eyes of the party group: two girls and a guy.
class BlinkingOffsetPartyGroup : public BlinkingOffset {
    PW_TYPE(BlinkingOffsetPartyGroup)
protected:
    std::span<const Row> Rows() const override;
};

} // namespace pw::game
