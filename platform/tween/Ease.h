#pragma once

#include "platform/core/Reflection.h"

#include <cstddef>

namespace pw {

// The named easing curves. Each maps linear progress 0..1 to eased progress, 0 at the start and
// exactly 1 at the end; back and elastic curves leave 0..1 on the way. "In" curves start slowly,
// "Out" curves end slowly, "InOut" curves do both (the in curve on the first half, the out curve
// on the second).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

PW_ENUM(Ease, {"Linear", 0}, {"InSine", 1}, {"OutSine", 2}, {"InOutSine", 3}, {"InQuad", 4}, {"OutQuad", 5},
        {"InOutQuad", 6}, {"InCubic", 7}, {"OutCubic", 8}, {"InOutCubic", 9}, {"InQuart", 10},
        {"OutQuart", 11}, {"InOutQuart", 12}, {"InQuint", 13}, {"OutQuint", 14}, {"InOutQuint", 15},
        {"InExpo", 16}, {"OutExpo", 17}, {"InOutExpo", 18}, {"InCirc", 19}, {"OutCirc", 20},
        {"InOutCirc", 21}, {"InBack", 22}, {"OutBack", 23}, {"InOutBack", 24}, {"InElastic", 25},
        {"OutElastic", 26}, {"InOutElastic", 27}, {"InBounce", 28}, {"OutBounce", 29}, {"InOutBounce", 30})

// The shape settings of the curves that have them.
struct EaseShape {
    // Back curves: how far they pull back (in) or shoot past (out). 1.70158 overshoots by 10 %.
    float Overshoot = 1.70158f;
    // Elastic curves: strength of the oscillation, 0 (none: a plain exponential approach) to 1
    // (full swing past the end value); values above 1 swing further.
    float Amplitude = 1.0f;
    // Elastic curves: length of one oscillation as a fraction of the tween's duration.
    float Period = 0.3f;
};

// Eased progress of linear progress t; t is clamped to 0..1. An unknown value eases linearly.
float Evaluate(Ease ease, float t, const EaseShape& shape = {});
// Eases count progress values in place with one curve, as Evaluate does each of them; the curve
// is chosen once for the whole batch.
void EvaluateAll(Ease ease, float* values, std::size_t count, const EaseShape& shape = {});

// The name used in content ("OutQuad"); "Linear" for an unknown value.
const char* EaseName(Ease ease);

} // namespace pw
