/*
 * Switches a panel's camera to follow whether the panel is in view. SetInView stores the flag even
 * when no camera exists, then asks GetCamera, which searches the panel's own object when the
 * reference is empty and keeps what it finds.
 */
#include "platform/comic/Panel.h"

#include "platform/core/Log.h"

namespace pw {

PW_COMPONENT(Panel, Component)

void Panel::Describe(TypeBuilder<Panel>& t) {
    t.Field("Camera", &Panel::Camera);
}

Component* Panel::GetCamera() {
    if (Component* camera = Camera.Get()) {
        return camera;
    }
    // Cameras belong to the drawing package; find one by its type name.
    if (const TypeInfo* cameraType = TypeRegistry::Find("Camera")) {
        if (Component* camera = GetObject().Get(*cameraType)) {
            Camera = Ref<Component>(camera);
            return camera;
        }
    }
    return nullptr;
}

void Panel::SetInView(bool inView) {
    _inView = inView;
    Component* camera = GetCamera();
    if (camera == nullptr) {
        if (!_reportedNoCamera) {
            _reportedNoCamera = true;
            Log::Warning("Panel '" + GetObject().Name() + "': no camera to switch");
        }
        return;
    }
    // Compared with the camera's own flag, so a camera switched elsewhere is brought back in line.
    if (camera->IsEnabled() != inView) {
        camera->SetEnabled(inView);
    }
}

} // namespace pw
