/*
 * Looks up the main camera's CameraBehavior on the first frame and asks it to zoom when the
 * swimmer enters, then switches itself off.
 */
#include "game/minigames/swim/SwimGameZoomTrigger.h"

#include "game/minigames/runner/CameraBehavior.h"
#include "game/minigames/swim/Swimmer.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"

namespace pw::game {

PW_COMPONENT(SwimGameZoomTrigger, Component)

void SwimGameZoomTrigger::Describe(TypeBuilder<SwimGameZoomTrigger>& t) {
    t.Field("_zoomLevel", &SwimGameZoomTrigger::_zoomLevel)
        .Field("_zoomDuration", &SwimGameZoomTrigger::_zoomDuration);
}

void SwimGameZoomTrigger::OnFirstFrame() {
    // The lookup happens once, so a main camera that appears or changes later is not picked up.
    Camera* main = Camera::Main(GetWorld());
    if (main != nullptr) {
        _mainCam = Ref<CameraBehavior>(main->GetObject().Get<CameraBehavior>());
    }
    if (!_mainCam) {
        Log::Error("SwimGameZoomTrigger on '" + GetObject().Path() +
                   "': the main camera has no CameraBehavior; the zone does not zoom");
    }
}

void SwimGameZoomTrigger::OnTriggerEnter(Collider2D& other) {
    if (!IsSwimmer(other)) {
        return;
    }
    if (CameraBehavior* cam = _mainCam.Get()) {
        cam->ZoomCamera(_zoomLevel, _zoomDuration);
    }
    // The zone is used up even when there was no camera to zoom.
    SetEnabled(false);
}

} // namespace pw::game
