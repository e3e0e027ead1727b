/*
 * Evaluates a keyed curve by finding the first key at or after the time and interpolating from the
 * key before it.
 */
#include "game/pointer/ValueCurve.h"

namespace pw::game {

float ValueCurve::Evaluate(float time) const {
    if (Keys.empty()) {
        return 0.0f;
    }
    if (time <= Keys.front().Time) {
        return Keys.front().Value;
    }
    for (std::size_t i = 1; i < Keys.size(); ++i) {
        const Key& a = Keys[i - 1];
        const Key& b = Keys[i];
        if (time <= b.Time) {
            float span = b.Time - a.Time;
            // With keys (0, 1) and (1, 0.5), time 0.5 gives t = 0.5 and the value 0.75.
            float t = span > 0.0f ? (time - a.Time) / span : 1.0f;
            return a.Value + (b.Value - a.Value) * t;
        }
    }
    return Keys.back().Value;
}

} // namespace pw::game
