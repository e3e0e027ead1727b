/*
 * Sets one flag on the Camera of its own object and then has nothing more to do; without a Camera
 * it logs an error and changes nothing.
 */
#include "game/effects/CameraDepthHandler.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

namespace pw::game {

PW_COMPONENT(CameraDepthHandler, Component)

void CameraDepthHandler::OnFirstFrame() {
    Camera* camera = GetObject().Get<Camera>();
    if (camera == nullptr) {
        Log::Error("CameraDepthHandler on " + GetObject().Path() + ": the object has no Camera");
        return;
    }
    camera->SortAlongViewAxis = true;
}

} // namespace pw::game
