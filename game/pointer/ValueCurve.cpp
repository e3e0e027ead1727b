/*
 * Evaluates a keyed curve by straight-line interpolation, with EvaluateKeys picking the keys.
 */
#include "game/pointer/ValueCurve.h"

#include "platform/core/Curve.h"

namespace pw::game {

float ValueCurve::Evaluate(float time) const {
    return EvaluateKeys(Keys, time, [](const Key& a, const Key& b, float at) {
        float span = b.Time - a.Time;
        // Two keys at one time leave no span to divide by; t = 1 then takes the later value.
        float t = span > 0.0f ? (at - a.Time) / span : 1.0f;
        return a.Value + (b.Value - a.Value) * t;
    });
}

} // namespace pw::game
