#pragma once

#include "platform/tween/Tween.h"

#include <string>

namespace pw {

class CanvasGroup;
class Graphic;
class Image;
class RichText;
class ScrollView;
class TextBase;
class UIRect;

// Tween shortcuts for UI parts, made on the world's Tweens with the part as the target (so
// killing the part's tweens, or destroying it, ends them). Each starts from the value the part
// has when the tween begins.
namespace uitween {

Tween& Fade(CanvasGroup& group, float alpha, float duration);
Tween& FadeGraphic(Graphic& graphic, float alpha, float duration);
Tween& ColorTo(Graphic& graphic, const Color& color, float duration);
Tween& FillTo(Image& image, float amount, float duration);
Tween& AnchorPosY(UIRect& rect, float y, float duration);
Tween& AnchorPos(UIRect& rect, const Vec2& position, float duration);
Tween& NormalizedPosition(ScrollView& view, const Vec2& position, float duration);
// Types the text into the field character by character, markup kept whole.
Tween& TypeText(TextBase& field, const std::string& text, float duration);
// Raises the visible-character limit from 0 to the field's character count.
Tween& Reveal(RichText& field, float duration);

} // namespace uitween
} // namespace pw
