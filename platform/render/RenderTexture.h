#pragma once

#include "platform/render/Texture.h"

#include <memory>

namespace pw {

// A texture that cameras and copies draw into. Its pixels live on the GPU; Renderer::ReadPixels
// brings them back into a CPU texture. Sampling it shows row 0 at the top, like any texture.
class RenderTexture : public Texture {
    PW_TYPE(RenderTexture)
public:
    static std::shared_ptr<RenderTexture> Create(int width, int height);
    ~RenderTexture() override;
    bool IsRenderTarget() const override { return true; }

    // GPU side, for the renderer: the framebuffer drawing into the texture (0 before first use).
    unsigned GpuFramebuffer = 0;
    // Whether the texture is lent out by the renderer's pool of temporary targets.
    bool InUse = false;
};

} // namespace pw
