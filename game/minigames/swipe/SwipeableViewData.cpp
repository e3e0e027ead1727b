/*
 * Registers the tuning fields under the names used in asset data and supplies the fallback values,
 * including the easing curve.
 */
#include "game/minigames/swipe/SwipeableViewData.h"

namespace pw::game {

PW_ASSET(SwipeableViewData, Asset)

void SwipeableViewData::Describe(TypeBuilder<SwipeableViewData>& t) {
    t.Field("_swipeDuration", &SwipeableViewData::_swipeDuration)
        .Field("_bottomCardScale", &SwipeableViewData::_bottomCardScale)
        .Field("_maxInclinationAngle", &SwipeableViewData::_maxInclinationAngle)
        .Field("_cardAnimationCurve", &SwipeableViewData::_cardAnimationCurve);
}

// Start slope 2 and end slope 0 make the motion fast first, then gentle: halfway through the time,
// the value is 0.75.
Curve SwipeableViewData::DefaultCurve() {
    Curve curve;
    curve.Keys.push_back({0.0f, 0.0f, 0.0f, 2.0f});
    curve.Keys.push_back({1.0f, 1.0f, 0.0f, 0.0f});
    return curve;
}

// Built on the first call and shared by all callers afterwards.
const SwipeableViewData& SwipeableViewData::Defaults() {
    static const SwipeableViewData defaults;
    return defaults;
}

} // namespace pw::game
