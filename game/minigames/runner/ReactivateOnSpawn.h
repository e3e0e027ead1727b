#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// On a child of a pooled object: switched back on each time the object is spawned (a coin that
// was picked comes back with its obstacle).
class ReactivateOnSpawn : public Component {
    PW_TYPE(ReactivateOnSpawn)
public:
    bool ShouldReactivate = true;

    static void Describe(TypeBuilder<ReactivateOnSpawn>& t);
    void Reactivate();
};

} // namespace pw::game
