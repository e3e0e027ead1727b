#pragma once

#include "platform/core/Object.h"

namespace pw {

// The layout pass of a UI hierarchy: content-size fitters first from the leaves up (so that a
// group sees its children's fitted sizes), then from the root down each layout group places
// its children, fitters run again with their final widths, and every element's rectangle
// writes its object's position.
class UILayout {
public:
    static void Rebuild(Object& root);
    // The preferred size of an element: the largest that its layout sources (texts, images,
    // layout groups) ask for, or its current size when it has none. width: the width it will
    // have, negative when unknown.
    static Vec2 PreferredSize(Object& element, float width = -1.0f);
};

} // namespace pw
