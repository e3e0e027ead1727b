/*
 * Listens for game events while enabled and, on a matching name, starts a delayed tween to
 * Position. Move is the common entry for the event and for direct calls, so a bound call needs no
 * event.
 */
#include "game/story/MoveOutOnEvent.h"

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIRect.h"

namespace pw::game {

PW_COMPONENT(MoveOutOnEvent, Component)

void MoveOutOnEvent::Describe(TypeBuilder<MoveOutOnEvent>& t) {
    t.Field("GameEvent", &MoveOutOnEvent::GameEvent)
        .Field("Position", &MoveOutOnEvent::Position)
        .Field("Delay", &MoveOutOnEvent::Delay)
        .Method("Move", &MoveOutOnEvent::Move);
}

void MoveOutOnEvent::OnCreate() {
    _rectTransform = Ref<UIRect>(GetObject().Get<UIRect>());
    // The component stays in place after this error; SlideOut then finds no element and ends after
    // its delay.
    if (!_rectTransform) {
        Log::Error("MoveOutOnEvent on " + GetObject().Path() + ": the object has no UIRect to move");
    }
}

void MoveOutOnEvent::OnEnable() {
    _listening.Listen(GetWorld(), [this](const std::string& name) { OnGameEvent(name); });
}

void MoveOutOnEvent::OnDisable() {
    // The callback captures this, so the subscription is dropped here and made again on enable.
    _listening.Reset();
}

void MoveOutOnEvent::OnGameEvent(const std::string& name) {
    Log::Info("Received the '" + name + "' game event.");
    if (name == GameEvent) {
        Move();
    }
}

void MoveOutOnEvent::Move() {
    StartRoutine(SlideOut());
}

Routine MoveOutOnEvent::SlideOut() {
    co_await WaitSeconds(Delay);
    // Checked after the delay, which the element may not have outlived.
    UIRect* rect = _rectTransform.Get();
    if (rect == nullptr) {
        co_return;
    }
    GetWorld().Get<Tweens>().To<Vec2>(
        TweenTarget(rect), [rect] { return rect->AnchoredPosition(); },
        [rect](Vec2 v) { rect->SetAnchoredPosition(v); }, Vec2(Position.x, Position.y), 4.0f);
}

} // namespace pw::game
