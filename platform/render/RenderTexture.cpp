/*
 * Creates RGBA8 render textures, giving null when Init fails, and queues a used framebuffer with
 * GpuDevice for deletion when the texture is destroyed.
 */
#include "platform/render/RenderTexture.h"

#include "platform/render/GpuDevice.h"

namespace pw {

PW_ASSET(RenderTexture, Texture)

RenderTexture::~RenderTexture() {
    if (GpuFramebuffer != 0) {
        GpuDevice::QueueDelete(0, GpuFramebuffer, 0, GpuGeneration());
    }
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    auto texture = std::make_shared<RenderTexture>();
    if (!texture->Init(width, height, TextureFormat::RGBA8, false)) {
        return nullptr;
    }
    return texture;
}

} // namespace pw
