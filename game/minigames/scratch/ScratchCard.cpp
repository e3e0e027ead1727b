/*
 * Keeps a scratch mask on the GPU and feeds it to the card's material. AdaptToLayout builds the
 * splat material, the card's own material copy and the mask; until it has succeeded, the pointer
 * handlers do nothing. A drag maps the pointer to (u, v), paints there and then scores, while a
 * click first reads the mask back to see whether its spot was already scratched. OnDisable drops
 * the mask, and that missing mask is what makes OnEnable schedule a new set-up.
 */
#include "game/minigames/scratch/ScratchCard.h"

#include "game/minigames/scratch/ScratchCardGameHandler.h"
#include "game/minigames/scratch/ScratchCardUtility.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/PointerEvent.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventTrigger.h"

#include <cmath>

namespace pw::game {

PW_COMPONENT(ScratchCard, Image)

void ScratchCard::Describe(TypeBuilder<ScratchCard>& t) {
    t.Field("scratchSplatShader", &ScratchCard::scratchSplatShader)
        .Field("OnClickThroughTransparency", &ScratchCard::OnClickThroughTransparency)
        .Field("size", &ScratchCard::size)
        .Field("intensity", &ScratchCard::intensity)
        .Field("CanDraw", &ScratchCard::CanDraw);
    t.Method("UpdateAlpha", &ScratchCard::UpdateAlpha).Method("AdaptToLayout", &ScratchCard::AdaptToLayout);
}

void ScratchCard::OnCreate() {
    rectTransform = Rect();
    _gameHandler = Ref<ScratchCardGameHandler>(Get<ScratchCardGameHandler>());
}

void ScratchCard::OnFirstFrame() {
    CallLater("AdaptToLayout", 0.1f);
}

// HasStarted excludes the enable that comes before the first frame, because OnFirstFrame schedules
// that set-up itself.
void ScratchCard::OnEnable() {
    // A card enabled again after a disable lost its mask: it gets a new, clean one.
    if (HasStarted() && !splatMap) {
        CallLater("AdaptToLayout", 0.1f);
    }
}

void ScratchCard::OnDisable() {
    // Without this, a card disabled during the 0.1 s wait could still get a mask while it is off.
    CancelCall("AdaptToLayout");
    if (scratchMat) {
        // The material shares ownership of the mask, so it must let go as well before the reset
        // below can free it.
        scratchMat->Values().Remove("_SplatTex");
    }
    splatMap.reset();
}

// The shader and the size are checked before anything is replaced, so a failed run leaves the
// existing materials as they were. The size must be above zero because the height is a divisor
// below.
void ScratchCard::AdaptToLayout() {
    std::shared_ptr<Shader> shader = scratchSplatShader.Shared();
    if (!shader) {
        if (!_reportedShader) {
            Log::Error("ScratchCard on '" + GetObject().Path() + "': scratchSplatShader is not set");
            _reportedShader = true;
        }
        return;
    }
    if (rectTransform == nullptr || rectTransform->Width() <= 0.0f || rectTransform->Height() <= 0.0f) {
        Log::Error("ScratchCard on '" + GetObject().Path() + "': the card has no UIRect with a size");
        return;
    }
    splatMat = pw::Material::Create(shader);
    splatMat->SetVector("_Color", Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    splatMat->SetFloat("_Size", size);
    splatMat->SetFloat("_Intensity", intensity);

    aspectRatio = rectTransform->Width() / rectTransform->Height();
    splatMat->SetFloat("_ScaleX", aspectRatio);
    splatMat->SetFloat("_ScaleY", 1.0f);

    // The card draws through a copy of its material of its own: the mask belongs to this card
    // alone, never to the shared asset that other cards (or the next visit) also use.
    if (std::shared_ptr<pw::Material> shared = Material.Shared()) {
        // On a later run Material already holds the card's previous copy, and that one is copied
        // again.
        scratchMat = shared->Copy();
        Material = AssetRef<pw::Material>(scratchMat);
    } else {
        scratchMat.reset();
        Log::Error("ScratchCard on '" + GetObject().Path() +
                   "': Material is not set; the card is drawn without its mask");
    }

    // A 400 by 200 card has aspect 2, so its mask is 2048 by 512 pixels.
    splatMap = RenderTexture::Create(static_cast<int>(aspectRatio * 1024.0f),
                                     static_cast<int>(1024.0f / aspectRatio));
    if (scratchMat && splatMap) {
        scratchMat->SetTexture("_SplatTex", splatMap);
        // The copy does not follow the image's colour by itself; later changes arrive through
        // UpdateAlpha or OnValidate.
        scratchMat->SetColor("_Color", Color);
    }
    pixelTex = Texture::Create(static_cast<int>(rectTransform->Width()),
                               static_cast<int>(rectTransform->Height()), TextureFormat::RGB8);
}

// Without a mask, or without an open display, this returns quietly; the callers still add to the
// score.
void ScratchCard::PaintSplat(const Vec2& uv) {
    if (!splatMat || !splatMap) {
        return;
    }
    auto* renderer = GetWorld().Find<Renderer>();
    if (renderer == nullptr || !renderer->GetDisplay().IsOpen()) {
        return; // nothing draws in this run
    }
    splatMat->SetVector("_Coordinate", Vec4(uv.x, uv.y, 0.0f, 0.0f));
    std::shared_ptr<RenderTexture> temporary = renderer->GetTemporary(splatMap->Width(), splatMap->Height());
    if (!temporary) {
        return;
    }
    // A pass should not read the texture it writes, so the old mask goes to the temporary first
    // and comes back through the splat shader. "_Coordinate" must be set before that second copy.
    renderer->Copy(splatMap, temporary);
    renderer->Copy(temporary, splatMap, splatMat);
    renderer->ReleaseTemporary(temporary);
}

void ScratchCard::UpdateAlpha(float) {
    // Before the set-up there is no card material to colour; AdaptToLayout copies the current
    // colour when it makes one.
    if (scratchMat) {
        scratchMat->SetColor("_Color", Color);
    }
}

void ScratchCard::ValidateScore() {
    if (!_gameHandler) {
        _gameHandler = Ref<ScratchCardGameHandler>(Get<ScratchCardGameHandler>()); // added after the card
    }
    if (ScratchCardGameHandler* handler = _gameHandler.Get()) {
        handler->ValidateScore();
    }
}

void ScratchCard::OnBeginDrag(const PointerEvent&) {
    // While this is set, OnPointerClick ignores clicks, so a drag does not also count as a click.
    isDragging = true;
}

void ScratchCard::OnEndDrag(const PointerEvent&) {
    isDragging = false;
}

void ScratchCard::OnDrag(const PointerEvent& event) {
    if (!CanDraw || !splatMat || !splatMap) {
        return;
    }
    Vec2 uv{0.0f};
    if (!ScratchCardUtility::GetPositionOnImage01(this, event.Position, nullptr, uv)) {
        return;
    }
    PaintSplat(uv);
    ValidateScore();
}

void ScratchCard::OnPointerClick(const PointerEvent& event) {
    if (isDragging || !CanDraw || !splatMat || !splatMap) {
        return;
    }
    Vec2 uv{0.0f};
    if (!ScratchCardUtility::GetPositionOnImage01(this, event.Position, nullptr, uv)) {
        return;
    }
    auto* display = GetWorld().Find<Display>();
    if (display != nullptr && display->IsOpen()) {
        // The buffer from AdaptToLayout has the card's size, not the mask's. It is replaced here
        // on a mismatch and then reused by later clicks.
        if (!pixelTex || pixelTex->Width() != splatMap->Width() || pixelTex->Height() != splatMap->Height()) {
            pixelTex = Texture::Create(splatMap->Width(), splatMap->Height(), TextureFormat::RGB8);
        }
        // The mask is read before this click paints, so the click's own splat cannot make the spot
        // look scratched.
        if (pixelTex && display->ReadPixels(splatMap, *pixelTex)) {
            pixelTex->Apply();
            // The mask's rows run from the top; (u, v) is measured from the bottom.
            int x = static_cast<int>(uv.x * static_cast<float>(splatMap->Width()));
            // With a mask 512 pixels high, v 0.25 gives row 512 - 1 - 128 = 383.
            int y = splatMap->Height() - 1 - static_cast<int>(uv.y * static_cast<float>(splatMap->Height()));
            if (pixelTex->GetPixel(x, y).r > 0.9f) {
                OnClickThroughTransparency.Raise({EventTrigger::EventValue(event)});
            }
        }
    }
    // Listeners may have run since the first mapping, so the point is mapped afresh; PaintSplat
    // also checks again that the mask exists.
    if (ScratchCardUtility::GetPositionOnImage01(this, event.Position, nullptr, uv)) {
        PaintSplat(uv);
    }
    ValidateScore();
}

void ScratchCard::OnValidate() {
    // A missing rectangle or a zero height falls back to a ratio of 1 rather than dividing by
    // zero.
    aspectRatio = rectTransform != nullptr && rectTransform->Height() > 0.0f
                      ? rectTransform->Width() / rectTransform->Height()
                      : 1.0f;
    if (splatMat) {
        splatMat->SetFloat("_ScaleX", aspectRatio);
        splatMat->SetFloat("_ScaleY", 1.0f / aspectRatio);
    }
    if (std::shared_ptr<pw::Material> card = Material.Shared()) {
        if (Sprite) {
            card->SetTexture("_MainTex", Sprite->GetTexture());
        }
        card->SetColor("_Color", Color);
    }
    if (!scratchSplatShader) {
        Log::Warning("ScratchCard on '" + GetObject().Path() + "': scratchSplatShader is not set");
    }
}

} // namespace pw::game
