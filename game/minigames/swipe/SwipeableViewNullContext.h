#pragma once

#include "platform/core/GenericType.h"

namespace pw::game {

// The context of a stack whose cards need none: the one-parameter forms of UISwipeableView and
// UISwipeableCard use it.
class SwipeableViewNullContext {};
PW_TYPE_ARG(SwipeableViewNullContext)

} // namespace pw::game
