#pragma once

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutSource.h"

namespace pw {

// Simple: the sprite over the whole rectangle. Filled: only FillAmount of it, cut as FillMethod says.
enum class ImageType { Simple, Filled };
PW_ENUM(ImageType, {"Simple", 0}, {"Filled", 1})

// Horizontal: FillOrigin 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: a sweep about
// the centre starting at FillOrigin 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal, Vertical, Radial360 };
PW_ENUM(FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2})

// A sprite (or a plain colour without one) drawn over the element's rectangle.
class Image : public Graphic, public LayoutSource {
    PW_TYPE(Image)
public:
    AssetRef<pw::Sprite> Sprite;
    ImageType Type = ImageType::Simple;
    pw::FillMethod FillMethod = pw::FillMethod::Horizontal;
    int FillOrigin = 0;
    // 0..1 of the picture shown by a filled image; default 1.
    float FillAmount = 1.0f;
    // Radial sweeps run clockwise; default true.
    bool FillClockwise = true;
    // Draw the sprite letter-boxed at its own aspect, placed by the rectangle's pivot; default false.
    bool PreserveAspect = false;

    static void Describe(TypeBuilder<Image>& t);

    void SetSprite(std::shared_ptr<pw::Sprite> sprite) { Sprite = AssetRef<pw::Sprite>(std::move(sprite)); }
    void SetFillAmount(float amount) { FillAmount = Clamp01(amount); }

    // The part of the rectangle the picture covers (the whole one unless PreserveAspect).
    RectArea DrawnRect() const;

    void BuildMesh(UIMesh& mesh) override;
    // The sprite's size in pixels; zero without one.
    Vec2 PreferredSize(float width) override;
};

} // namespace pw
