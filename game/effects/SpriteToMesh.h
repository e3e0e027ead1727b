#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// A marker that scene data may carry; it does nothing.
class SpriteToMesh : public Component {
    PW_TYPE(SpriteToMesh)
public:
    static void Describe(TypeBuilder<SpriteToMesh>&) {}
};

} // namespace pw::game
