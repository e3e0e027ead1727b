#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// Marks a panel's content object in scene data; it has no behaviour.
class ContentController : public Component {
    PW_TYPE(ContentController)
};

} // namespace pw::game
