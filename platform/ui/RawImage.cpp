#include "platform/ui/RawImage.h"

namespace pw {

PW_COMPONENT(RawImage, Graphic)

void RawImage::Describe(TypeBuilder<RawImage>& t) {
    t.Field("Texture", &RawImage::Texture);
    t.Field("UVRect", &RawImage::UVRect);
}

void RawImage::BuildMesh(UIMesh& mesh) {
    RectArea r = GetRect();
    mesh.MainTexture = Texture.Shared();
    // UVRect counts v from the bottom; texture rows count from the top.
    float u0 = UVRect.x;
    float u1 = UVRect.x + UVRect.z;
    float vLow = 1.0f - UVRect.y;
    float vHigh = 1.0f - (UVRect.y + UVRect.w);
    mesh.AddQuad(r.X, r.Y, r.X + r.Width, r.Y + r.Height, {u0, vLow, u1, vHigh}, Color);
}

} // namespace pw
