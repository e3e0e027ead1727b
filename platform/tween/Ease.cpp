/*
 * Turns linear progress into eased progress with one batch loop per pair of family and side,
 * generated from templates. RunOf picks the loop once from the enum value; the loop then passes
 * each value through Held, which fixes the ends and leaves what lies between to Curve and In.
 * Evaluate runs the same loop on a batch of one, so single and batched values agree.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace pw {
namespace {

// RunOf casts numbers to Family and Side, so their order must follow that of Ease: Linear alone,
// then In, Out and InOut for each family.
enum class Family { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Side { In, Out, InOut };

// Four parabolas that meet at height 1, since n is d squared. At t = 2 / d, for example, the third
// gives 0.0625 + 0.9375 = 1.
inline float OutBounce(float t) {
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

inline float OutElastic(float t, const EaseShape& shape) {
    // A period of 0 or less would break the division below, so it falls back to the default.
    float period = shape.Period > 0.0f ? shape.Period : 0.3f;
    // A decaying swing about the end value; at t = 0 the bracket is 1, so the curve starts at 0.
    float swing = (1.0f - shape.Amplitude) + shape.Amplitude * std::cos(2.0f * Pi * t / period);
    // The decay is still about 0.001 at t = 1, so this does not land exactly on 1; Held supplies
    // the exact end.
    return 1.0f - std::exp2(-10.0f * t) * swing;
}

// Every family is written once as its "in" curve; "out" is the in curve mirrored in time and
// value. Elastic and bounce are more natural the other way round.
template <Family F> inline float In(float t, const EaseShape& shape) {
    if constexpr (F == Family::Linear) {
        return t;
    } else if constexpr (F == Family::Sine) {
        return 1.0f - std::cos(t * Pi * 0.5f);
    } else if constexpr (F == Family::Quad) {
        return t * t;
    } else if constexpr (F == Family::Cubic) {
        return t * t * t;
    } else if constexpr (F == Family::Quart) {
        return t * t * t * t;
    } else if constexpr (F == Family::Quint) {
        return t * t * t * t * t;
    } else if constexpr (F == Family::Expo) {
        return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
    } else if constexpr (F == Family::Circ) {
        return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    } else if constexpr (F == Family::Back) {
        // Negative until t reaches Overshoot / (Overshoot + 1), about 0.63 at the default shape;
        // that is the pull back.
        return t * t * ((shape.Overshoot + 1.0f) * t - shape.Overshoot);
    } else if constexpr (F == Family::Elastic) {
        return 1.0f - OutElastic(1.0f - t, shape);
    } else {
        return 1.0f - OutBounce(1.0f - t);
    }
}

template <Family F, Side S> inline float Curve(float t, const EaseShape& shape) {
    if constexpr (S == Side::In) {
        return In<F>(t, shape);
    } else if constexpr (S == Side::Out) {
        return 1.0f - In<F>(1.0f - t, shape);
    } else {
        // Each half runs the in curve at double speed and half height: for Quad, 0.25 gives 0.25 *
        // 0.5 = 0.125 and 0.75 gives 1 - 0.125 = 0.875.
        return t < 0.5f ? In<F>(2.0f * t, shape) * 0.5f : 1.0f - In<F>(2.0f - 2.0f * t, shape) * 0.5f;
    }
}

// The curve with its ends held: nothing below 0, exactly 1 from 1 on.
template <Family F, Side S> inline float Held(float t, const EaseShape& shape) {
    // Written as a negation so that NaN also ends up as 0.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return Curve<F, S>(t, shape);
}

template <Family F, Side S> void EaseRun(float* values, std::size_t count, const EaseShape& shape) {
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = Held<F, S>(values[i], shape);
    }
}

using Run = void (*)(float*, std::size_t, const EaseShape&);

template <Family F> constexpr Run RunsOf(Side side) {
    switch (side) {
    case Side::In:
        return &EaseRun<F, Side::In>;
    case Side::Out:
        return &EaseRun<F, Side::Out>;
    case Side::InOut:
        break;
    }
    return &EaseRun<F, Side::InOut>;
}

// One run per named ease, in the order of the enum.
Run RunOf(Ease ease) {
    int index = static_cast<int>(ease);
    // InOutBounce must stay the last ease, as larger numbers are treated as unknown and run
    // linearly.
    if (index <= 0 || index > static_cast<int>(Ease::InOutBounce)) {
        return &EaseRun<Family::Linear, Side::In>;
    }
    // Linear takes number 0, hence the shift by one. OutQuad is 5: 4 / 3 + 1 = 2 is Quad, and 4 %
    // 3 = 1 is Out.
    auto family = static_cast<Family>((index - 1) / 3 + 1);
    auto side = static_cast<Side>((index - 1) % 3);
    switch (family) {
    case Family::Linear:
        break;
    case Family::Sine:
        return RunsOf<Family::Sine>(side);
    case Family::Quad:
        return RunsOf<Family::Quad>(side);
    case Family::Cubic:
        return RunsOf<Family::Cubic>(side);
    case Family::Quart:
        return RunsOf<Family::Quart>(side);
    case Family::Quint:
        return RunsOf<Family::Quint>(side);
    case Family::Expo:
        return RunsOf<Family::Expo>(side);
    case Family::Circ:
        return RunsOf<Family::Circ>(side);
    case Family::Back:
        return RunsOf<Family::Back>(side);
    case Family::Elastic:
        return RunsOf<Family::Elastic>(side);
    case Family::Bounce:
        return RunsOf<Family::Bounce>(side);
    }
    return &EaseRun<Family::Linear, Side::In>;
}

} // namespace

float Evaluate(Ease ease, float t, const EaseShape& shape) {
    float value = t;
    RunOf(ease)(&value, 1, shape);
    return value;
}

void EvaluateAll(Ease ease, float* values, std::size_t count, const EaseShape& shape) {
    RunOf(ease)(values, count, shape);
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
