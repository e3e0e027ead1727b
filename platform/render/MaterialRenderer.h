#pragma once

#include "platform/render/Drawable.h"
#include "platform/render/Material.h"

#include <memory>

namespace pw {

// What the drawing components share: a material (shared between renderers, or a copy of this
// renderer's own), a property block laid over it for this renderer's draws, and the sorting
// layer and order.
class MaterialRenderer : public Drawable {
    PW_TYPE(MaterialRenderer)
public:
    bool IsBehaviour() const override { return false; }
    // The material every renderer that names it shares; none: the default shader.
    AssetRef<pw::Material> Material;
    // Lower layers draw first; within a layer, lower orders draw first.
    int SortingLayer = 0;
    int SortingOrder = 0;
    // Drawn on the page itself rather than inside a panel: never clipped to a clip frame (the
    // paper, the pencil re-trace around the panels' borders). Default false.
    bool OnPage = false;

    static void Describe(TypeBuilder<MaterialRenderer>& t);

    // The shared material (what Material names), untouched by this renderer.
    std::shared_ptr<pw::Material> SharedMaterial() const { return Material.Shared(); }
    void SetSharedMaterial(std::shared_ptr<pw::Material> material);
    // This renderer's own copy of its material, made on first use; changing it changes only this
    // renderer. Made from the world material (or the default shader) when there is no shared one.
    std::shared_ptr<pw::Material> OwnMaterial();
    bool HasOwnMaterial() const { return _own != nullptr; }
    // Drops the own copy; the renderer draws with the shared material again.
    void DestroyOwnMaterial() { _own.reset(); }
    // The material draws use: the own copy when there is one, else the shared one.
    const std::shared_ptr<pw::Material>& DrawMaterial() const { return _own ? _own : Material.Shared(); }

    // Copies the current overrides into block (clearing it first).
    void GetPropertyBlock(MaterialProperties& block) const;
    // Replaces the overrides; an empty block removes them.
    void SetPropertyBlock(const MaterialProperties& block);
    bool HasPropertyBlock() const { return _block != nullptr; }
    const std::shared_ptr<const MaterialProperties>& PropertyBlock() const { return _block; }

    // World-space bounds of what it draws, (min, max); both at the position when it draws nothing.
    struct Bounds {
        Vec3 Min{0.0f};
        Vec3 Max{0.0f};
        Vec3 Center() const { return (Min + Max) * 0.5f; }
        Vec3 Size() const { return Max - Min; }
    };
    virtual Bounds GetBounds() const;

protected:
    // Fills the fields of an item that come from this renderer and its object.
    void PrepareItem(struct DrawItem& item) const;

private:
    std::shared_ptr<pw::Material> _own;
    std::shared_ptr<const MaterialProperties> _block;
};

} // namespace pw
