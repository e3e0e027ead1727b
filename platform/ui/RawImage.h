#pragma once

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace pw {

// A texture (a render texture, a painted buffer) drawn over the element's rectangle.
class RawImage : public Graphic {
    PW_TYPE(RawImage)
public:
    AssetRef<pw::Texture> Texture;
    // The part of the texture shown, (x, y, width, height) in 0..1 with y from the bottom;
    // default the whole texture.
    Vec4 UVRect{0.0f, 0.0f, 1.0f, 1.0f};

    static void Describe(TypeBuilder<RawImage>& t);

    void SetTexture(std::shared_ptr<pw::Texture> texture) {
        Texture = AssetRef<pw::Texture>(std::move(texture));
    }
    void BuildMesh(UIMesh& mesh) override;
};

} // namespace pw
