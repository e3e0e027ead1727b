#pragma once

#include "platform/core/Component.h"
#include "platform/toolkit/BoxBounds.h"

#include <cstdint>

namespace pw {
class MaterialRenderer;
class Collider2D;
} // namespace pw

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

private:
    static BoxBounds From(const Object& object, MaterialRenderer* renderer, Collider2D* collider);
    // The object's drawing component and collider, found again only when its components change:
    // pooled objects ask for their bounds every frame.
    mutable std::uint32_t _foundAtVersion = 0;
    mutable bool _found = false;
    mutable MaterialRenderer* _renderer = nullptr;
    mutable Collider2D* _collider = nullptr;
};

} // namespace pw::toolkit
