/*
 * Keeps a renderer's material, overrides and sorting values, and stamps them onto the draw items
 * it submits. PrepareItem passes the material and block on by shared pointer and leaves vertices,
 * texture and sort point to its caller.
 */
#include "platform/render/MaterialRenderer.h"

#include "platform/render/Renderer.h"

namespace pw {

PW_COMPONENT(MaterialRenderer, Drawable)

void MaterialRenderer::Describe(TypeBuilder<MaterialRenderer>& t) {
    t.Field("Material", &MaterialRenderer::Material);
    t.Field("SortingLayer", &MaterialRenderer::SortingLayer);
    t.Field("SortingOrder", &MaterialRenderer::SortingOrder);
    t.Field("OnPage", &MaterialRenderer::OnPage);
}

// An own copy made earlier still wins in DrawMaterial until DestroyOwnMaterial drops it.
void MaterialRenderer::SetSharedMaterial(std::shared_ptr<pw::Material> material) {
    Material = AssetRef<pw::Material>(std::move(material));
}

std::shared_ptr<pw::Material> MaterialRenderer::OwnMaterial() {
    if (!_own) {
        // Without a material of its own the renderer draws with the project's world material.
        std::shared_ptr<pw::Material> base = Material.Shared();
        if (!base) {
            if (Renderer* drawing = GetWorld().Find<Renderer>()) {
                base = drawing->WorldMaterial();
            }
        }
        // Copied once, so values set later on the base do not reach this renderer.
        _own = base ? base->Copy() : pw::Material::Create(nullptr);
    }
    return _own;
}

void MaterialRenderer::GetPropertyBlock(MaterialProperties& block) const {
    block.Clear();
    if (_block) {
        block = *_block;
    }
}

void MaterialRenderer::SetPropertyBlock(const MaterialProperties& block) {
    // A fresh copy each time: items already submitted keep the values they were drawn with.
    _block = block.Empty() ? nullptr : std::make_shared<const MaterialProperties>(block);
}

MaterialRenderer::Bounds MaterialRenderer::GetBounds() const {
    Vec3 p = GetObject().Position();
    return {p, p};
}

void MaterialRenderer::PrepareItem(DrawItem& item) const {
    // May be null: Renderer::Submit then puts in the world material, except for screen-space
    // items.
    item.Material = DrawMaterial();
    item.Properties = _block;
    item.SortingLayer = SortingLayer;
    item.Order = SortingOrder;
    item.ObjectLayer = GetObject().Layer();
    item.OnPage = OnPage;
    // Renderer::FrameOf walks up from this object through its parents to find the clip frame
    // holding it.
    item.Owner = &GetObject();
}

} // namespace pw
