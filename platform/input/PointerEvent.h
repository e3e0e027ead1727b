#pragma once

#include "platform/core/Math.h"

namespace pw {

class Object;
class PointerCamera;

enum class PointerButton { Primary = 0, Secondary = 1 };

// What a pointer message tells the receiving component; valid during the call.
struct PointerEvent {
    PointerButton Button = PointerButton::Primary;
    Vec2 Position{0.0f};      // pixels, origin top-left
    Vec2 Delta{0.0f};         // pixels moved since the previous frame
    Vec2 PressPosition{0.0f}; // where the button went down
    // The camera through which the pressed target was found (nullptr for UI drawn on the screen).
    const PointerCamera* PressCamera = nullptr;
    Object* PressTarget = nullptr; // the object that got the down
    Vec3 WorldPosition{0.0f};      // where the ray met the target at the press
    bool Dragging = false;
};

} // namespace pw
