#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics2D.h"

#include <string>

namespace pw::game {

// Sets a pooled decoration onto the sea floor (layer _layerHitMask, default "OceanFloor") each
// time it is spawned: its first child, the foot, lands on the floor below, lowered by a random
// offset of up to _randomYOffset.
class UnderwaterBottomSnap : public Component {
    PW_TYPE(UnderwaterBottomSnap)
public:
    float _randomYOffset = 0.0f;
    std::string _layerHitMask = "OceanFloor";

    static void Describe(TypeBuilder<UnderwaterBottomSnap>& t);

    void Snap();

    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    Vec2 _snapPosition{0.0f};
    Ref<Component> _poolable;
    int _listener = 0;
};

} // namespace pw::game
