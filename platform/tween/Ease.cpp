/*
 * Turns linear progress into eased progress. Evaluate handles the ends and unknown values, splits
 * the enum value into a curve family and a side, and Curve builds all three sides from the
 * family's single "in" formula by mirroring.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace pw {
namespace {

// The order of both enums must follow Ease, since Evaluate casts computed numbers to them.
enum class Family { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Side { In, Out, InOut };

// Four parabolas that meet at 1, where the ball hits the ground. The later ones dip to 0.75,
// 0.9375 and 0.984375, so each bounce is smaller.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t, const EaseShape& shape) {
    float period = shape.Period > 0.0f ? shape.Period : 0.3f;
    // A decaying swing about the end value; at t = 0 the bracket is 1, so the curve starts at 0.
    float swing = (1.0f - shape.Amplitude) + shape.Amplitude * std::cos(2.0f * Pi * t / period);
    return 1.0f - std::exp2(-10.0f * t) * swing;
}

// Every family is written once as its "in" curve; "out" is the in curve mirrored in time and
// value. Elastic and bounce are more natural the other way round.
float In(Family family, float t, const EaseShape& shape) {
    switch (family) {
    case Family::Linear:
        return t;
    case Family::Sine:
        return 1.0f - std::cos(t * Pi * 0.5f);
    case Family::Quad:
        return t * t;
    case Family::Cubic:
        return t * t * t;
    case Family::Quart:
        return t * t * t * t;
    case Family::Quint:
        return t * t * t * t * t;
    case Family::Expo:
        // The formula gives 2^-10, about 0.001, at t = 0, so zero is returned outright.
        return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
    case Family::Circ:
        return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Family::Back:
        // Negative early on, which is the pull back: with the default overshoot, t = 0.5 gives
        // about -0.088.
        return t * t * ((shape.Overshoot + 1.0f) * t - shape.Overshoot);
    case Family::Elastic:
        return 1.0f - OutElastic(1.0f - t, shape);
    case Family::Bounce:
        return 1.0f - OutBounce(1.0f - t);
    }
    return t;
}

float Curve(Family family, Side side, float t, const EaseShape& shape) {
    switch (side) {
    case Side::In:
        return In(family, t, shape);
    case Side::Out:
        return 1.0f - In(family, 1.0f - t, shape);
    case Side::InOut:
        // Each half runs the in curve at double speed and half height. For Quad, t = 0.25 gives
        // 0.125 and t = 0.75 gives 0.875.
        return t < 0.5f ? In(family, 2.0f * t, shape) * 0.5f
                        : 1.0f - In(family, 2.0f - 2.0f * t, shape) * 0.5f;
    }
    return t;
}

} // namespace

float Evaluate(Ease ease, float t, const EaseShape& shape) {
    // Written as a negation so that NaN also gives 0.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    int index = static_cast<int>(ease);
    if (index <= 0 || index > static_cast<int>(Ease::InOutBounce)) {
        return t;
    }
    // After Linear at 0 the values come in threes: In, Out, InOut. OutQuad is 5, so (5 - 1) / 3 +
    // 1 = 2 is Quad and (5 - 1) % 3 = 1 is Out.
    auto family = static_cast<Family>((index - 1) / 3 + 1);
    auto side = static_cast<Side>((index - 1) % 3);
    return Curve(family, side, t, shape);
}

const char* EaseName(Ease ease) {
    for (const EnumEntry& e : PwEnumEntries(static_cast<Ease*>(nullptr))) {
        if (e.Number == static_cast<long long>(ease)) {
            return e.Name;
        }
    }
    return "Linear";
}

} // namespace pw
