/*
 * Registers a plain component type with no fields or methods described.
 */
#include "game/story/PanelController.h"

namespace pw::game {

PW_COMPONENT(PanelController, Component)

} // namespace pw::game
