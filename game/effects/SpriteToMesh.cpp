/*
 * Registers a component type that has no fields, methods or behaviour.
 */
#include "game/effects/SpriteToMesh.h"

namespace pw::game {

PW_COMPONENT(SpriteToMesh, Component)

} // namespace pw::game
