/*
 * Registers the card and view templates for BasicCardData, then the concrete component built on
 * that view.
 */
#include "game/minigames/swipe/UISwipeableViewBasic.h"

#include "game/minigames/swipe/SplinterGame.h"

namespace pw::game {

PW_GENERIC_REGISTER(UISwipeableCard<BasicCardData>)
PW_GENERIC_REGISTER(UISwipeableView<BasicCardData>)
PW_COMPONENT(UISwipeableViewBasic, UISwipeableView<BasicCardData>)

} // namespace pw::game
