/*
 * Turns four curves into a ramp texture and keeps track of the one place where it was bound.
 * Refresh is the hub: it undoes the previous binding, generates a new ramp, then binds it to a
 * material property or to a renderer global. The _bound fields record that place, so Unbind can
 * undo it even after propertyName or globalName has been edited. OnDestroy runs the same Unbind
 * before letting go of the ramp.
 */
#include "game/effects/CurveTexture.h"

#include "game/effects/RampTexture.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/MaterialRenderer.h"
#include "platform/render/Renderer.h"

namespace pw::game {

PW_COMPONENT(CurveTexture, Component)

void CurveTexture::Describe(TypeBuilder<CurveTexture>& t) {
    t.Field("R", &CurveTexture::R)
        .Field("G", &CurveTexture::G)
        .Field("B", &CurveTexture::B)
        .Field("A", &CurveTexture::A)
        .Field("wrapMode", &CurveTexture::wrapMode)
        .Field("filterMode", &CurveTexture::filterMode)
        .Field("anisoLevel", &CurveTexture::anisoLevel)
        .Field("resolution", &CurveTexture::resolution)
        .Field("propertyName", &CurveTexture::propertyName)
        .Field("useSharedMaterial", &CurveTexture::useSharedMaterial)
        .Field("globalName", &CurveTexture::globalName);
    t.Method("Refresh", &CurveTexture::Refresh);
}

void CurveTexture::OnFirstFrame() {
    const std::string where = "CurveTexture on " + GetObject().Path() + ": ";
    const std::pair<const char*, const Curve*> channels[] = {{"R", &R}, {"G", &G}, {"B", &B}, {"A", &A}};
    for (const auto& [name, curve] : channels) {
        if (curve->Keys.size() < 2) {
            Log::Warning(where + name + ": a curve needs two keys to vary; the channel stays at " +
                         std::to_string(curve->Evaluate(0.0f)));
        }
    }
    Refresh();
}

std::shared_ptr<Texture> CurveTexture::Generate(bool makeNoLongerReadable) {
    // MakeRampTexture calls the lambda only while it runs and does not keep it, so capturing this
    // is enough.
    return MakeRampTexture(
        static_cast<int>(resolution), wrapMode, filterMode, anisoLevel,
        [this](float t) { return Color(R.Evaluate(t), G.Evaluate(t), B.Evaluate(t), A.Evaluate(t)); },
        makeNoLongerReadable);
}

void CurveTexture::Unbind() {
    if (!texture) {
        return;
    }
    if (_boundGlobal) {
        if (Renderer* drawing = GetWorld().Find<Renderer>()) {
            // Removes the global only while it still holds this very ramp; a texture set under the
            // same name by someone else stays.
            if (drawing->Globals().GetTexture(_boundName) == texture) {
                drawing->Globals().Remove(_boundName);
            }
        }
    } else if (std::shared_ptr<Material> material = _boundMaterial.lock()) {
        // The weak pointer does not keep the material alive, so a material that is gone needs no
        // undoing. As with the global, a texture that has since replaced the ramp is left alone.
        if (material->GetTexture(_boundName) == texture) {
            material->Values().Remove(_boundName);
        }
    }
    _boundGlobal = false;
    _boundMaterial.reset();
    _boundName.clear();
}

void CurveTexture::Refresh() {
    // Has to come before the texture is replaced: Unbind compares what is bound with the current
    // ramp, and returns at once when there is none.
    Unbind();
    texture.reset();
    texture = Generate(false);
    if (propertyName.empty()) {
        if (!globalName.empty()) {
            GetWorld().Get<Renderer>().Globals().SetTexture(globalName, texture);
            _boundGlobal = true;
            _boundName = globalName;
        }
        // With both names empty the ramp is bound nowhere and can only be fetched through Ramp().
        return;
    }
    MaterialRenderer* renderer = GetObject().Get<MaterialRenderer>();
    if (renderer == nullptr) {
        return;
    }
    std::shared_ptr<Material> material =
        useSharedMaterial ? renderer->SharedMaterial() : renderer->OwnMaterial();
    // Only shared mode falls back to the world material; the ramp is then written into that
    // material.
    if (!material && useSharedMaterial) {
        if (Renderer* drawing = GetWorld().Find<Renderer>()) {
            material = drawing->WorldMaterial();
        }
    }
    if (!material || !MaterialHasProperty(*material, propertyName)) {
        Log::Warning("CurveTexture on " + GetObject().Path() +
                     ": propertyName: the material has no property " + propertyName +
                     "; the ramp is not bound");
        // Leaves the _bound fields as Unbind cleared them, so a later Unbind touches no material.
        // The ramp itself stays available.
        return;
    }
    material->SetTexture(propertyName, texture);
    _boundMaterial = material;
    _boundName = propertyName;
}

void CurveTexture::OnDestroy() {
    Unbind();
    texture.reset();
}

} // namespace pw::game
