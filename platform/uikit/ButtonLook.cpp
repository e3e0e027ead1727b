/*
 * Tints a button's graphic to match the pointer and the Chosen flag. Each late frame CurrentState
 * works out a state, and Apply writes the colour only when that state differs from the last one.
 * The buttons of a world share one pointer lookup per frame through the PointerHover service.
 */
#include "platform/uikit/ButtonLook.h"

#include "platform/input/Input.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/ui/Graphic.h"

namespace pw {

namespace {

// The object under the pointer, found once a frame for every button that asks.
class PointerHover : public Service {
public:
    static constexpr int ServicePriority = 1040;

    explicit PointerHover(World& world) : _world(world) {}

    Object* Hovered() {
        std::int64_t frame = _world.GetTime().FrameCount;
        if (frame != _frame) {
            _frame = frame;
            Vec2 at = _world.Get<Input>().PointerPosition();
            auto hits = _world.Get<PointerDispatcher>().TargetsAt(at);
            _hovered = hits.empty() ? Ref<Object>() : Ref<Object>(hits.front().Target);
        }
        return _hovered.Get();
    }

private:
    World& _world;
    std::int64_t _frame = -1;
    Ref<Object> _hovered;
};

pw::Color Times(const pw::Color& a, const pw::Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a};
}

} // namespace

PW_COMPONENT(ButtonLook, Component)

void ButtonLook::Describe(TypeBuilder<ButtonLook>& t) {
    t.Field("HoverColor", &ButtonLook::HoverColor)
        .Field("PressedColor", &ButtonLook::PressedColor)
        .Field("ChosenColor", &ButtonLook::ChosenColor)
        .Field("Chosen", &ButtonLook::Chosen)
        .Method("SetChosen", &ButtonLook::SetChosen);
}

void ButtonLook::SetChosen(bool chosen) {
    if (Chosen == chosen) {
        return;
    }
    Chosen = chosen;
}

ButtonState ButtonLook::CurrentState() const {
    Object* self = &GetObject();
    World& world = GetWorld();
    Object* hovered = world.Get<PointerHover>().Hovered();
    bool over = hovered == self;
    // Held counts only with the pointer still over the button, so dragging off it shows Chosen or
    // Normal.
    if (over && world.Get<PointerDispatcher>().PressedObject() == self) {
        return ButtonState::Pressed;
    }
    if (over) {
        return ButtonState::Hovered;
    }
    return Chosen ? ButtonState::Chosen : ButtonState::Normal;
}

void ButtonLook::OnLateFrame() {
    Apply(CurrentState());
}

// Chosen is ignored here, so a chosen button also returns to its rest colour until late frames run
// again.
void ButtonLook::OnDisable() {
    // A button hidden while held or hovered comes back at rest.
    Apply(ButtonState::Normal);
}

void ButtonLook::Apply(ButtonState state) {
    auto* graphic = GetObject().Get<Graphic>();
    if (graphic == nullptr || state == _state) {
        _state = state;
        return;
    }
    // Taken only on leaving Normal, while the graphic is still untinted, so a colour that other
    // code sets at rest becomes the new base.
    if (_state == ButtonState::Normal) {
        _rest = graphic->Color;
    }
    _state = state;
    // Tints start from _rest so that they do not pile up: from white, hover then press gives red
    // 0.78, not 0.93 * 0.78. When chosen and pressed, blue is 0.42 * 0.60 = 0.252.
    pw::Color base = Chosen ? Times(_rest, ChosenColor) : _rest;
    pw::Color look = _rest;
    switch (state) {
    case ButtonState::Normal:
        break;
    case ButtonState::Chosen:
        look = base;
        break;
    case ButtonState::Hovered:
        look = Times(base, HoverColor);
        break;
    case ButtonState::Pressed:
        look = Times(base, PressedColor);
        break;
    }
    graphic->Color = {look.r, look.g, look.b, graphic->Color.a};
}

} // namespace pw
