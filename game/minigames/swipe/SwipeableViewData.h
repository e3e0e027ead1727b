#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Curve.h"

namespace pw::game {

// Tuning of a swipe-card stack, shared by the stack and its cards:
//   {"type": "SwipeableViewData", "_swipeDuration": 0.28, "_bottomCardScale": 0.92,
//    "_maxInclinationAngle": 10, "_cardAnimationCurve": {"Keys": [...]}}
class SwipeableViewData : public Asset {
    PW_TYPE(SwipeableViewData)
public:
    // Seconds of every card move (fly-off and return to the centre); default 0.28.
    float _swipeDuration = 0.28f;
    // Uniform scale of the card lying under the top card; default 0.92.
    float _bottomCardScale = 0.92f;
    // Tilt in degrees reached when the card is dragged one third of its width; default 10.
    int _maxInclinationAngle = 10;
    // Easing of card moves and of the next card's growth, over 0..1; default 2t - t².
    Curve _cardAnimationCurve = DefaultCurve();

    static void Describe(TypeBuilder<SwipeableViewData>& t);
    static Curve DefaultCurve();
    // The values at creation, for stacks and cards that have no data asset.
    static const SwipeableViewData& Defaults();

    float SwipeDuration() const { return _swipeDuration; }
    float BottomCardScale() const { return _bottomCardScale; }
    int MaxInclinationAngle() const { return _maxInclinationAngle; }
    const Curve& CardAnimationCurve() const { return _cardAnimationCurve; }
};

} // namespace pw::game
