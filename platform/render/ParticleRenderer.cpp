/*
 * Turns the particles of the object's ParticleSystem into one DrawItem, four vertices per
 * particle, and hands it to the Renderer. With no system or no particles it submits nothing.
 */
#include "platform/render/ParticleRenderer.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/render/Renderer.h"

#include <cmath>

namespace pw {

PW_COMPONENT(ParticleRenderer, MaterialRenderer)

void ParticleRenderer::Describe(TypeBuilder<ParticleRenderer>& t) {
    t.Field("Sprite", &ParticleRenderer::Sprite);
}

std::shared_ptr<Texture> ParticleRenderer::SoftDot() {
    static const std::shared_ptr<Texture> dot = [] {
        const int size = 32;
        auto t = Texture::Create(size, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
                float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
                float d = std::sqrt(dx * dx + dy * dy);
                // Solid out to two thirds of the radius, then fading to clear at the rim: d = 0.5
                // gives 1.5, clamped to 1; d = 0.8 gives 0.6; corners with d above 1 give 0.
                float a = Clamp01((1.0f - d) * 3.0f);
                t->SetPixel(x, y, Color(1, 1, 1, a));
            }
        }
        t->Apply();
        return t;
    }();
    return dot;
}

void ParticleRenderer::Submit(Renderer& renderer) {
    const ParticleSystem* system = GetObject().Get<ParticleSystem>();
    if (system == nullptr || system->Particles().empty()) {
        return;
    }
    DrawItem item;
    PrepareItem(item);
    Vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
    if (Sprite && Sprite->Texture) {
        item.Texture = Sprite->GetTexture();
        uv = Sprite->UVRect();
    } else {
        item.Texture = SoftDot();
    }
    item.Vertices.reserve(system->Particles().size() * 4);
    for (const ParticleSystem::Particle& p : system->Particles()) {
        float h = system->SizeOf(p) * 0.5f;
        Color c = system->ColorOf(p);
        // The lower corners take uv.w (1 for a full texture) because row 0 is the top.
        // Renderer::Submit adds the indices by counting in fours, so this corner order must stay.
        item.Vertices.push_back({p.Position + Vec3(-h, -h, 0.0f), {uv.x, uv.w}, c});
        item.Vertices.push_back({p.Position + Vec3(h, -h, 0.0f), {uv.z, uv.w}, c});
        item.Vertices.push_back({p.Position + Vec3(h, h, 0.0f), {uv.z, uv.y}, c});
        item.Vertices.push_back({p.Position + Vec3(-h, h, 0.0f), {uv.x, uv.y}, c});
    }
    // Otherwise the mean of all vertices would be the sorting point and would shift as particles
    // move.
    item.HasSortPoint = true;
    item.SortPoint = GetObject().Position();
    renderer.Submit(std::move(item));
}

} // namespace pw
