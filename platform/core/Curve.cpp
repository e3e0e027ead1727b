/*
 * Builds curves from keys and evaluates them, with EvaluateKeys choosing the segment and the blend
 * here working out the cubic between its two keys.
 */
#include "platform/core/Curve.h"

namespace pw {

void Curve::Key::Describe(RecordBuilder<Key>& r) {
    r.Field("Time", &Key::Time)
        .Field("Value", &Key::Value)
        .Field("InTangent", &Key::InTangent)
        .Field("OutTangent", &Key::OutTangent);
}

void Curve::Describe(RecordBuilder<Curve>& r) {
    r.Field("Keys", &Curve::Keys);
}

Curve Curve::Linear(float time0, float value0, float time1, float value1) {
    float span = time1 - time0;
    // Both keys get this slope, which makes the cubic a straight line; (0, 1) to (2, 5) gives 2.
    // Equal times give 0 instead of dividing by zero.
    float slope = span != 0.0f ? (value1 - value0) / span : 0.0f;
    return Curve{{{time0, value0, slope, slope}, {time1, value1, slope, slope}}};
}

Curve Curve::EaseInOut(float time0, float value0, float time1, float value1) {
    return Curve{{{time0, value0, 0.0f, 0.0f}, {time1, value1, 0.0f, 0.0f}}};
}

Curve Curve::Constant(float value) {
    return Curve{{{0.0f, value, 0.0f, 0.0f}}};
}

// Two keys at one time make a jump: with values 2 and 5 at time 1, the result is 2 at 1 and starts
// from 5 just after.
float Curve::Evaluate(float time) const {
    return EvaluateKeys(Keys, time, [](const Key& a, const Key& b, float at) {
        float span = b.Time - a.Time;
        if (span <= 0.0f) {
            return b.Value;
        }
        float t = (at - a.Time) / span;
        float t2 = t * t;
        float t3 = t2 * t;
        // Hermite basis; the slopes are per time unit, so they scale with the segment's span.
        float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
        float h10 = t3 - 2.0f * t2 + t;
        float h01 = -2.0f * t3 + 3.0f * t2;
        float h11 = t3 - t2;
        return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
    });
}

} // namespace pw
