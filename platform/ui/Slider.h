#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"
#include "platform/ui/UIRect.h"

namespace pw {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
PW_ENUM(SliderDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3})

// A value between MinValue and MaxValue, set by pressing or dragging along the slider's
// rectangle. The fill rectangle stretches from the start to the value and the handle sits at
// the value. Setting a different value raises OnValueChanged with the new value at once
// (also when code sets it, so bindings re-apply); setting the same value raises nothing.
class Slider : public Component {
    PW_TYPE(Slider)
public:
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    bool WholeNumbers = false;
    SliderDirection Direction = SliderDirection::LeftToRight;
    Ref<UIRect> FillRect;
    Ref<UIRect> HandleRect;
    bool Interactable = true;
    DesignerEvent OnValueChanged;

    static void Describe(TypeBuilder<Slider>& t);

    float GetValue() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0..1 between MinValue and MaxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

private:
    float Constrain(float value) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEvent& event);

    float _value = 0.0f;
};

} // namespace pw
