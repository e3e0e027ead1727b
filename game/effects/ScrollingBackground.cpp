/*
 * Measures the children's sprites once, then leaves the movement to an endlessly looping tween, so
 * it has no work per frame. Children added or resized later do not change the scroll distance.
 */
#include "game/effects/ScrollingBackground.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace pw::game {

PW_COMPONENT(ScrollingBackground, Component)

void ScrollingBackground::Describe(TypeBuilder<ScrollingBackground>& t) {
    t.Field("_scrollTime", &ScrollingBackground::_scrollTime);
}

void ScrollingBackground::OnFirstFrame() {
    Object& o = GetObject();
    _startPosition = o.Position();
    for (const std::shared_ptr<Object>& child : o.Children()) {
        if (SpriteRenderer* sprite = child->Get<SpriteRenderer>()) {
            // Only direct children count; those without a SpriteRenderer add nothing.
            _totalHeight += sprite->GetBounds().Size().y;
        }
    }
    if (_scrollTime <= 0.0f) {
        Log::Warning("ScrollingBackground on " + o.Path() +
                     ": _scrollTime must be above 0; the background stays");
        return;
    }
    // The callback holds a Ref and a copy of the start position instead of this, so it does
    // nothing if the object is gone.
    Ref<Object> self(&o);
    Vec3 start = _startPosition;
    // Two sprites of 10 units each give a _totalHeight of 20 and a target y of -10.
    tween::MoveY(o, _totalHeight * -0.5f, _scrollTime)
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .OnComplete([self, start] {
            if (Object* back = self.Get()) {
                back->SetPosition(start);
            }
        });
}

} // namespace pw::game
