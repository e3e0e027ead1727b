/*
 * Registers the component type and describes no fields or methods for it.
 */
#include "game/story/ContentController.h"

namespace pw::game {

PW_COMPONENT(ContentController, Component)

} // namespace pw::game
