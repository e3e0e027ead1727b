#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// Makes the camera on its object sort see-through items by their distance along its view axis
// (orthographic sorting, right for flat 2D layers), set once on the first frame.
class CameraDepthHandler : public Component {
    PW_TYPE(CameraDepthHandler)
public:
    static void Describe(TypeBuilder<CameraDepthHandler>&) {}
    void OnFirstFrame() override;
};

} // namespace pw::game
