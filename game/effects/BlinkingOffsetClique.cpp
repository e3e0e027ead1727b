/*
 * Supplies the two-row table that the inherited OnStateEnter walks.
 */
#include "game/effects/BlinkingOffsetClique.h"

namespace pw::game {

PW_COMPONENT(BlinkingOffsetClique, BlinkingOffset)

namespace {

// Each row writes its own parameter, so entering one guy's state leaves the other's offset as it
// was.
constexpr BlinkingOffset::Row kClique[] = {
    {"Clique_Guy01_Eyes.Clique_Guy01_Eyes", "Clique_Guy01_Eyes.Clique_Guy01_EyesLoop", "OffsetEyesGuy01",
     0.8f},
    {"Clique_Guy02_Eyes.Clique_Guy02_Eyes", "Clique_Guy02_Eyes.Clique_Guy02_EyesLoop", "OffsetEyesGuy02",
     0.8f},
};

} // namespace

std::span<const BlinkingOffset::Row> BlinkingOffsetClique::Rows() const {
    return kClique;
}

} // namespace pw::game
