/*
 * Adds up the seconds without input and, once DelaySeconds is reached, shows the Hint object and
 * pulses its scale. Input, enabling and disabling all go through Show(false), which hides the hint
 * and restores its rest scale.
 */
#include "game/pointer/IdleClickHint.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

#include <cmath>
#include <numbers>

namespace pw::game {

PW_COMPONENT(IdleClickHint, Component)

void IdleClickHint::Describe(TypeBuilder<IdleClickHint>& t) {
    t.Field("Hint", &IdleClickHint::Hint)
        .Field("DelaySeconds", &IdleClickHint::DelaySeconds)
        .Field("PulseSeconds", &IdleClickHint::PulseSeconds)
        .Field("PulseAmount", &IdleClickHint::PulseAmount);
}

void IdleClickHint::OnEnable() {
    _idleSeconds = 0.0;
    Show(false);
}

void IdleClickHint::OnDisable() {
    Show(false);
}

void IdleClickHint::OnFrame() {
    const Input& input = GetWorld().Get<Input>();
    bool acted = input.ButtonDown(PointerButton::Primary) || input.ButtonDown(PointerButton::Secondary) ||
                 input.TouchCount() > 0 || input.AnyKeyDown();
    if (acted) {
        _idleSeconds = 0.0;
        Show(false);
        return;
    }
    _idleSeconds += GetWorld().GetTime().DeltaTime;
    if (_idleSeconds < DelaySeconds) {
        return;
    }
    Show(true);
    Object* hint = Hint.Get();
    if (hint == nullptr || PulseSeconds <= 0.0f) {
        return;
    }
    double phase = (_idleSeconds - DelaySeconds) / PulseSeconds;
    // Cosine wave from 0 up to PulseAmount and back, starting at 0 so the hint appears at its rest
    // size. With the defaults, 3.5 idle seconds give phase 0.5, cosine -1 and grow 0.15, so 1.15
    // times the rest scale.
    float grow = PulseAmount * 0.5f * (1.0f - static_cast<float>(std::cos(2.0 * std::numbers::pi * phase)));
    hint->SetLocalScale(_restScale * (1.0f + grow));
}

void IdleClickHint::Show(bool shown) {
    Object* hint = Hint.Get();
    if (hint == nullptr) {
        _shown = false;
        return;
    }
    // Taken once, before any pulse has changed the scale, so pulses do not build on each other.
    if (!_haveRestScale) {
        _haveRestScale = true;
        _restScale = hint->LocalScale();
    }
    if (!shown) {
        hint->SetLocalScale(_restScale);
    }
    _shown = shown;
    if (hint->ActiveSelf() != shown) {
        hint->SetActive(shown);
    }
}

} // namespace pw::game
