#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// Removes the 2D rigid body of its own object on request.
class BodyFixer : public Component {
    PW_TYPE(BodyFixer)
public:
    static void Describe(TypeBuilder<BodyFixer>& t);
    void RemoveBody2D();
};

} // namespace pw::game
