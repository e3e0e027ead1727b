#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Physics2D.h"

namespace pw::game {

class CameraBehavior;

// A zone that starts the camera's timed zoom once, when the swimmer enters it.
class SwimGameZoomTrigger : public Component {
    PW_TYPE(SwimGameZoomTrigger)
public:
    float _zoomLevel = 1.0f;
    float _zoomDuration = 4.0f;

    static void Describe(TypeBuilder<SwimGameZoomTrigger>& t);
    void OnFirstFrame() override;
    void OnTriggerEnter(Collider2D& other) override;

private:
    Ref<CameraBehavior> _mainCam;
};

} // namespace pw::game
