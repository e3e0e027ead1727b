/*
 * Keeps a number within its bounds and shows it by moving the anchors of the fill and handle
 * rectangles. A press or drag becomes a fraction of the track, then a value, and ends in SetValue,
 * which constrains it, redraws and raises the event in that order. No state is kept between press
 * and drag, as each event sets the value from the pointer's position alone.
 */
#include "platform/ui/Slider.h"

#include "platform/input/PointerEvent.h"
#include "platform/input/Pressables.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace pw {

PW_COMPONENT(Slider, Component)

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Field("MinValue", &Slider::MinValue);
    t.Field("MaxValue", &Slider::MaxValue);
    t.Field("WholeNumbers", &Slider::WholeNumbers);
    t.Field("Direction", &Slider::Direction);
    t.Field("FillRect", &Slider::FillRect);
    t.Field("HandleRect", &Slider::HandleRect);
    t.Field("Interactable", &Slider::Interactable);
    // Bound to the private member, not to SetValue, which is why OnCreate constrains the value and
    // places the visuals.
    t.Field("Value", &Slider::_value);
    t.Field("OnValueChanged", &Slider::OnValueChanged);
    t.Method("SetValue", &Slider::SetValue);
    t.Method("SetNormalizedValue", &Slider::SetNormalizedValue);
}

float Slider::Constrain(float value) const {
    // MinValue may be the larger one, for a slider that runs backwards; std::clamp needs its
    // bounds in order.
    float lo = std::min(MinValue, MaxValue);
    float hi = std::max(MinValue, MaxValue);
    value = std::clamp(value, lo, hi);
    return WholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    if (!std::isfinite(value)) {
        return;
    }
    value = Constrain(value);
    // Compared after constraining, so with WholeNumbers a drag from 3.2 to 3.4 stays at 3 and
    // raises nothing.
    if (value == _value) {
        return;
    }
    _value = value;
    UpdateVisuals();
    OnValueChanged.Raise({_value});
}

void Slider::SetValueWithoutNotify(float value) {
    if (std::isfinite(value)) {
        // Redraws even when the value is unchanged, unlike SetValue, so it also brings the slider
        // up to date after the bounds or Direction were changed directly.
        _value = Constrain(value);
        UpdateVisuals();
    }
}

float Slider::NormalizedValue() const {
    return MaxValue == MinValue ? 0.0f : InverseLerp(MinValue, MaxValue, _value);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Lerp(MinValue, MaxValue, Clamp01(t)));
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool reverse = Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
    int axis = Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft ? 0 : 1;
    if (UIRect* fill = FillRect.Get()) {
        // Across the slider the anchors span 0..1. Along it, at t = 0.25, the fill spans 0..0.25,
        // or 0.75..1 when reversed, and both handle anchors meet at 0.25 or 0.75.
        Vec2 min{0.0f};
        Vec2 max{1.0f};
        if (reverse) {
            min[axis] = 1.0f - t;
        } else {
            max[axis] = t;
        }
        fill->SetAnchors(min, max);
    }
    if (UIRect* handle = HandleRect.Get()) {
        Vec2 min{0.0f};
        Vec2 max{1.0f};
        min[axis] = max[axis] = reverse ? 1.0f - t : t;
        handle->SetAnchors(min, max);
    }
}

void Slider::OnCreate() {
    _value = Constrain(_value);
    UpdateVisuals();
}

void Slider::SetFromPointer(const PointerEvent& event) {
    if (!Interactable || !CanvasGroup::InteractableAt(GetObject()) ||
        event.Button != PointerButton::Primary) {
        return;
    }
    // The fill's parent is the track the value runs along; without a fill, the slider itself.
    UIRect* track = FillRect.Get() != nullptr ? FillRect->ParentUIRect() : nullptr;
    if (track == nullptr) {
        track = GetObject().Get<UIRect>();
    }
    Vec2 local;
    if (track == nullptr || !track->ScreenPointToLocal(event.Position, nullptr, local)) {
        return;
    }
    RectArea r = track->GetRect();
    int axis = Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft ? 0 : 1;
    float size = r.Size()[axis];
    if (size <= 0.0f) {
        return;
    }
    // On a track from -100 to 100, a pointer at 50 gives 150 / 200 = 0.75, which a reversed
    // direction turns into 0.25.
    float t = Clamp01((local[axis] - r.Min()[axis]) / size);
    if (Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom) {
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    SetFromPointer(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    SetFromPointer(event);
}

void Slider::OnEnable() {
    Pressables::Join(*this);
}

void Slider::OnDisable() {
    Pressables::Leave(*this);
}

} // namespace pw
