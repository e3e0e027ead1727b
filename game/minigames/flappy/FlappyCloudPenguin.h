#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {
class MaterialRenderer;
}

namespace pw::toolkit {
class PoolableObject;
}

namespace pw::game {

// Places a pooled obstacle of the flappy flight when it is spawned: one spawned in the upper half
// of the sky hangs upside down from SkyTopY, one spawned lower stands on SkyBottomY, each
// reaching a random depth into the sky.
class FlappyCloudPenguin : public Component {
    PW_TYPE(FlappyCloudPenguin)
public:
    float SkyBottomY = -5.0f;
    float SkyTopY = 5.0f;

    static void Describe(TypeBuilder<FlappyCloudPenguin>& t);

    void Place();

    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float _middleY = 0.0f;
    Ref<MaterialRenderer> _renderer;
    Vec3 _oddVector{1.0f, -1.0f, 1.0f};
    Ref<toolkit::PoolableObject> _poolable;
    int _listener = 0;
};

} // namespace pw::game
