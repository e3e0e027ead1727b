#pragma once

#include "platform/core/Component.h"

namespace pw::toolkit {
class PoolableObject;
}

namespace pw::game {

// Returns its pooled object to the pool once it lies wholly outside the level's recycle box
// grown by DestroyDistanceBehindBounds.
class OutOfBoundsRecycle : public Component {
    PW_TYPE(OutOfBoundsRecycle)
public:
    // Units; default 5.
    float DestroyDistanceBehindBounds = 5.0f;

    static void Describe(TypeBuilder<OutOfBoundsRecycle>& t);
    void OnFrame() override;

private:
    Ref<toolkit::PoolableObject> _poolable;
    bool _warned = false;
};

} // namespace pw::game
