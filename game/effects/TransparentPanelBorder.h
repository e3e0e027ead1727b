#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace pw::game {

// Passes the image of the camera on its object through material after the camera has drawn
// (the image is the material's _MainTex), while enabled.
class TransparentPanelBorder : public Component {
    PW_TYPE(TransparentPanelBorder)
public:
    // The material the camera's image is passed through.
    AssetRef<Material> material;

    static void Describe(TypeBuilder<TransparentPanelBorder>& t);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace pw::game
