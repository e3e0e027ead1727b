/*
 * Places the element at its start position, then tweens it to _initPos after a delay. OnValidate
 * records that destination, OnCreate finds the UIRect, and both OnCreate and OnEnable start the
 * slide.
 */
#include "game/story/MoveOnAwake.h"

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIRect.h"

namespace pw::game {

PW_COMPONENT(MoveOnAwake, Component)

void MoveOnAwake::Describe(TypeBuilder<MoveOnAwake>& t) {
    t.Field("Position", &MoveOnAwake::Position)
        .Field("Delay", &MoveOnAwake::Delay)
        .Field("_initPos", &MoveOnAwake::_initPos);
}

void MoveOnAwake::OnCreate() {
    UIRect* rect = GetObject().Get<UIRect>();
    if (rect == nullptr) {
        Log::Error("MoveOnAwake on " + GetObject().Path() + ": the object has no UIRect to move");
        return;
    }
    _rectTransform = Ref<UIRect>(rect);
    // The start position is set before the routine starts, so it holds during the delay.
    rect->SetAnchoredPosition(Vec2(Position.x, Position.y));
    StartRoutine(SlideIn());
}

void MoveOnAwake::OnEnable() {
    // The reference is set by OnCreate; without a UIRect, enabling does nothing.
    if (_rectTransform) {
        StartRoutine(SlideIn());
    }
}

void MoveOnAwake::OnValidate() {
    if (UIRect* rect = GetObject().Get<UIRect>()) {
        const Vec2 anchored = rect->AnchoredPosition();
        // An anchored position has no z, so the stored one is kept.
        _initPos = Vec3(anchored.x, anchored.y, _initPos.z);
    }
}

Routine MoveOnAwake::SlideIn() {
    co_await WaitSeconds(Delay);
    // Looked up after the wait, because the element may have been destroyed meanwhile.
    UIRect* rect = _rectTransform.Get();
    if (rect == nullptr) {
        co_return;
    }
    GetWorld().Get<Tweens>().To<Vec2>(
        TweenTarget(rect), [rect] { return rect->AnchoredPosition(); },
        [rect](Vec2 v) { rect->SetAnchoredPosition(v); }, Vec2(_initPos.x, _initPos.y), 1.0f);
}

} // namespace pw::game
