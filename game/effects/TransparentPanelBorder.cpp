/*
 * Puts a material into the ImagePass of the Camera on the same object when enabled and takes it
 * out again when disabled. Without a camera or a material, enabling logs a message and changes
 * nothing.
 */
#include "game/effects/TransparentPanelBorder.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

namespace pw::game {

PW_COMPONENT(TransparentPanelBorder, Component)

void TransparentPanelBorder::Describe(TypeBuilder<TransparentPanelBorder>& t) {
    t.Field("material", &TransparentPanelBorder::material);
}

void TransparentPanelBorder::OnEnable() {
    const std::string where = "TransparentPanelBorder on " + GetObject().Path() + ": ";
    Camera* camera = GetObject().Get<Camera>();
    if (camera == nullptr) {
        Log::Error(where + "the object has no Camera");
        return;
    }
    if (!material) {
        Log::Warning(where + "material is not set; the camera's image is shown as it is");
        return;
    }
    camera->ImagePass = material;
}

void TransparentPanelBorder::OnDisable() {
    Camera* camera = GetObject().Get<Camera>();
    // The slot is cleared while it still holds this material; a pass set by other code since then
    // stays.
    if (camera != nullptr && material && camera->ImagePass == material) {
        camera->ImagePass = AssetRef<Material>();
    }
}

} // namespace pw::game
