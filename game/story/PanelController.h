#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// Marks a panel object in scene data; it has no behaviour.
class PanelController : public Component {
    PW_TYPE(PanelController)
};

} // namespace pw::game
