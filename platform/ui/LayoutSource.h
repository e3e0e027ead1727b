#pragma once

#include "platform/core/Math.h"

namespace pw {

// Implemented by the components that know how big their element wants to be (texts, images,
// layout groups); content-size fitters and layout groups ask them.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    // The preferred size; width is the width the element will have (texts wrap in it), or a
    // negative number when it is not known yet.
    virtual Vec2 PreferredSize(float width) = 0;
};

} // namespace pw
