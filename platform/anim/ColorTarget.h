#pragma once

#include "platform/core/Math.h"

namespace pw {

// Implemented by the components that show a colour (sprites, images, texts), so that animation
// clips can key their colour without the animation package knowing the drawing package.
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual void SetAnimatedColor(const Color& color) = 0;
};

} // namespace pw
