#pragma once

#include "platform/core/Component.h"
#include "platform/render/ShapeProfile.h"

#include <vector>

namespace pw {
class SplineShapeRenderer;
}

namespace pw::game {

// Flips the spline shape on its object through style variants, FrameRate of them a second, for
// the life of the object: a drawn line that never quite holds still.
class ShapeProfileAnimation : public Component {
    PW_TYPE(ShapeProfileAnimation)
public:
    // The variants shown in turn.
    std::vector<AssetRef<ShapeProfile>> ShapeProfiles;
    // Variants per second; default 6.
    float FrameRate = 6.0f;

    static void Describe(TypeBuilder<ShapeProfileAnimation>& t);

    void OnFirstFrame() override;

    bool IsRunning() const { return _isRunning; }

private:
    Routine Cycle();

    Ref<SplineShapeRenderer> _ssc;
    bool _isRunning = false;
};

} // namespace pw::game
