#pragma once

#include "platform/core/Reflection.h"

namespace pw::game {

// Which way a card leaves the stack.
enum class SwipeDirection { Right = 0, Left = 1 };
PW_ENUM(SwipeDirection, {"Right", 0}, {"Left", 1})

} // namespace pw::game
