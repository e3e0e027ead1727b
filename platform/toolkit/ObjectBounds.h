#pragma once

#include "platform/core/Component.h"
#include "platform/toolkit/BoxBounds.h"

namespace pw::toolkit {

// The base of components that need their object's world bounds: those of its drawing component
// when it has one, else of its 2D collider, else an empty box at its position.
class ObjectBounds : public Component {
    PW_TYPE(ObjectBounds)
public:
    static void Describe(TypeBuilder<ObjectBounds>&) {}
    BoxBounds GetBounds() const;
    // The same rule for any object.
    static BoxBounds Of(const Object& object);
};

} // namespace pw::toolkit
