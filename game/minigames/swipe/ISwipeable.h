#pragma once

#include "platform/core/Math.h"

namespace pw::game {

// A card that the stack's pointer adapter can drag and fling.
class ISwipeable {
public:
    virtual ~ISwipeable() = default;
    // Moves the card by an offset in UI units.
    virtual void Swipe(const Vec2& position) = 0;
    // The drag was released: fly off past the threshold, else spring back.
    virtual void EndSwipe() = 0;
    // Flies off to the right (left), starting from the local position `from`.
    virtual void AutoSwipeRight(const Vec3& from) = 0;
    virtual void AutoSwipeLeft(const Vec3& from) = 0;
};

} // namespace pw::game
