/*
 * Animates properties of UI parts by handing the world's Tweens service small functions that write
 * the value and, where the start is not fixed, read it. The part's address is the tween's target.
 * The functions hold the part by reference, so a tween must end before its part goes away.
 */
#include "platform/ui/UITweens.h"

#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIRect.h"

#include <cmath>

namespace pw::uitween {

namespace {
Tweens& Of(Component& c) {
    return c.GetWorld().Get<Tweens>();
}
} // namespace

Tween& Fade(CanvasGroup& group, float alpha, float duration) {
    return Of(group).To<float>(
        &group, [&group] { return group.Alpha; }, [&group](float a) { group.Alpha = a; }, alpha, duration);
}

// Writes alpha alone, so red, green and blue may change meanwhile; ColorTo writes all four
// channels and would compete with it for alpha.
Tween& FadeGraphic(Graphic& graphic, float alpha, float duration) {
    return Of(graphic).To<float>(
        &graphic, [&graphic] { return graphic.Color.a; }, [&graphic](float a) { graphic.Color.a = a; }, alpha,
        duration);
}

Tween& ColorTo(Graphic& graphic, const Color& color, float duration) {
    return Of(graphic).To<Color>(
        &graphic, [&graphic] { return graphic.Color; }, [&graphic](Color c) { graphic.Color = c; }, color,
        duration);
}

Tween& FillTo(Image& image, float amount, float duration) {
    return Of(image).To<float>(
        &image, [&image] { return image.FillAmount; }, [&image](float a) { image.SetFillAmount(a); }, amount,
        duration);
}

// x is read afresh at each write, so a horizontal move made by other means is kept.
Tween& AnchorPosY(UIRect& rect, float y, float duration) {
    return Of(rect).To<float>(
        &rect, [&rect] { return rect.AnchoredPosition().y; }, [&rect](float v) { rect.SetAnchoredY(v); }, y,
        duration);
}

Tween& AnchorPos(UIRect& rect, const Vec2& position, float duration) {
    return Of(rect).To<Vec2>(
        &rect, [&rect] { return rect.AnchoredPosition(); }, [&rect](Vec2 v) { rect.SetAnchoredPosition(v); },
        position, duration);
}

Tween& NormalizedPosition(ScrollView& view, const Vec2& position, float duration) {
    return Of(view).To<Vec2>(
        &view, [&view] { return view.NormalizedPosition(); },
        [&view](Vec2 v) { view.SetNormalizedPosition(v); }, position, duration);
}

Tween& TypeText(TextBase& field, const std::string& text, float duration) {
    return Of(field).TypeText(
        &field, [&field](const std::string& shown) { field.SetText(shown); }, text, duration);
}

Tween& Reveal(RichText& field, float duration) {
    // The count is taken once, at the call; a text set later is not recounted.
    auto total = static_cast<float>(field.CharacterCount());
    // Starts at 0 whatever is shown now. Rounding down shows whole characters only: of 10, a value
    // of 9.9 shows 9, and the last appears at 10.
    return Of(field).FromTo<float>(
        &field, [&field](float n) { field.MaxVisibleCharacters = static_cast<int>(std::floor(n)); }, 0.0f,
        total, duration);
}

} // namespace pw::uitween
