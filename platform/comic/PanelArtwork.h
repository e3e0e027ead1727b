#pragma once

#include "platform/core/Component.h"

namespace pw {

// Marks the picture of a comic panel. It has no behaviour of its own; components that switch a
// panel's parts on and off find the artwork by this type and keep it enabled.
class PanelArtwork : public Component {
    PW_TYPE(PanelArtwork)
};

} // namespace pw
