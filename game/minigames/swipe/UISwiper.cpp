/*
 * Routes primary-button drags to one card that implements ISwipeable. SetTarget keeps the card,
 * its object and its rect as Refs; a drag then records a start point in the card's local space,
 * later moves send the card their offset from it, and the release ends the swipe. The drag
 * handlers do nothing unless the target is alive and active in the hierarchy.
 */
#include "game/minigames/swipe/UISwiper.h"

#include "platform/input/PointerEvent.h"
#include "platform/ui/UIRect.h"

namespace pw::game {

PW_COMPONENT(UISwiper, Component)

void UISwiper::Describe(TypeBuilder<UISwiper>& t) {
    t.Field("CanSwipe", &UISwiper::CanSwipe);
    t.Method("AutoSwipe", &UISwiper::AutoSwipe);
}

void UISwiper::SetTarget(Object* target, ISwipeable* card) {
    _target = Ref<Object>(target);
    cachedRect = Ref<UIRect>(target != nullptr ? target->Get<UIRect>() : nullptr);
    // The card is held as a Component and cast back in Swipeable(), so a card that is not a
    // Component is stored as null and leaves the swiper without a usable target.
    auto* component = dynamic_cast<Component*>(card);
    swipeable = Ref<Component>(component);
}

ISwipeable* UISwiper::Swipeable() const {
    if (!_target) {
        return nullptr;
    }
    return dynamic_cast<ISwipeable*>(swipeable.Get());
}

bool UISwiper::TargetActive() const {
    Object* target = _target.Get();
    return target != nullptr && target->ActiveInHierarchy() && Swipeable() != nullptr;
}

bool UISwiper::ToLocal(const PointerEvent& event, Vec2& local) const {
    UIRect* rect = cachedRect.Get();
    if (rect == nullptr) {
        return false;
    }
    // UI presses carry no camera of their own: a screen canvas needs none, a world canvas is
    // seen through the main camera.
    return rect->ScreenPointToLocal(event.Position, nullptr, local);
}

void UISwiper::AutoSwipe(SwipeDirection direction) {
    ISwipeable* card = Swipeable();
    if (card == nullptr) {
        return;
    }
    if (direction == SwipeDirection::Right) {
        card->AutoSwipeRight(Vec3(0.0f));
    } else {
        card->AutoSwipeLeft(Vec3(0.0f));
    }
}

void UISwiper::OnBeginDrag(const PointerEvent& event) {
    if (!CanSwipe || event.Button != PointerButton::Primary || !TargetActive()) {
        return;
    }
    // Cleared first so that a failed conversion leaves (0, 0) and not the start of the previous
    // drag.
    pointerStartLocalPosition = Vec2(0.0f);
    Vec2 local;
    if (ToLocal(event, local)) {
        pointerStartLocalPosition = local;
    }
    _duuude = true;
}

void UISwiper::OnDrag(const PointerEvent& event) {
    if (!_duuude || !CanSwipe || event.Button != PointerButton::Primary || !TargetActive()) {
        return;
    }
    Vec2 local;
    if (ToLocal(event, local)) {
        // The offset is measured from the drag's start, not from the last event: with a start at
        // (10, 0), a pointer now at local (35, 5) sends (25, 5).
        Swipeable()->Swipe(local - pointerStartLocalPosition);
    }
}

void UISwiper::OnEndDrag(const PointerEvent& event) {
    if (event.Button != PointerButton::Primary || !TargetActive()) {
        return;
    }
    _duuude = false;
    Swipeable()->EndSwipe();
}

} // namespace pw::game
