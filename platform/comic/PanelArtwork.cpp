/*
 * Declares the artwork marker as a component type based on Component.
 */
#include "platform/comic/PanelArtwork.h"

namespace pw {

PW_COMPONENT(PanelArtwork, Component)

} // namespace pw
