#pragma once

#include "game/minigames/swipe/ISwipeable.h"
#include "game/minigames/swipe/SwipeDirection.h"
#include "platform/core/Component.h"

namespace pw {
class UIRect;
}

namespace pw::game {

// Turns the begin-drag, drag and end-drag pointer messages that reach the stack's object into
// moves of the stack's top card (its target). The offset handed to the card is taken in the
// card's own local space, which moves with the card, so the card follows the finger.
//
// The stack's object must be what the pointer hits: give it a see-through raycast-target image
// and switch RaycastTarget off on the cards' graphics.
class UISwiper : public Component {
    PW_TYPE(UISwiper)
public:
    // Drags may start and move the card; default true. A game switches dragging off and on.
    bool CanSwipe = true;

    static void Describe(TypeBuilder<UISwiper>& t);

    // Makes the card on `target` the drag target. `swipeable` is a component of that object.
    void SetTarget(Object* target, ISwipeable* swipeable);
    // Right flies the target off to the right from the centre, Left to the left; CanSwipe is
    // not looked at.
    void AutoSwipe(SwipeDirection direction);

    Object* Target() const { return _target.Get(); }
    bool Dragging() const { return _duuude; }
    Vec2 PointerStartLocalPosition() const { return pointerStartLocalPosition; }

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    // The target's card while its object is alive, else nullptr.
    ISwipeable* Swipeable() const;
    bool TargetActive() const;
    bool ToLocal(const PointerEvent& event, Vec2& local) const;

    Ref<UIRect> cachedRect;
    Ref<Object> _target;
    Ref<Component> swipeable;
    bool _duuude = false;
    Vec2 pointerStartLocalPosition{0.0f};
};

} // namespace pw::game
