#pragma once

#include "platform/core/Reflection.h"

#include <vector>

namespace pw {

// The walk every keyed curve shares: 0 without keys, the first key's value up to its time, the
// last key's value after its time, and between two keys blend(a, b, time), with
// a.Time < time <= b.Time (or time == a.Time == b.Time past a key repeated in time).
template <class Key, class Blend> float EvaluateKeys(const std::vector<Key>& keys, float time, Blend blend) {
    if (keys.empty()) {
        return 0.0f;
    }
    if (time <= keys.front().Time) {
        return keys.front().Value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].Time) {
            return blend(keys[i - 1], keys[i], time);
        }
    }
    return keys.back().Value;
}

// A value over time given by keys, joined by cubic Hermite segments through each key's in and
// out slopes; before the first key and after the last the curve holds their values. Designers
// write it in content as
//   {"Keys": [{"Time": 0, "Value": 0, "OutTangent": 0}, {"Time": 1, "Value": 1, "InTangent": 2}]}
// Slopes are in value units per time unit; a key that gives none is flat there.
struct Curve {
    struct Key {
        float Time = 0.0f;
        float Value = 0.0f;
        float InTangent = 0.0f;  // slope arriving at the key
        float OutTangent = 0.0f; // slope leaving the key
        static void Describe(RecordBuilder<Key>& r);
    };
    // In time order; Evaluate sorts nothing.
    std::vector<Key> Keys;

    static void Describe(RecordBuilder<Curve>& r);

    // A straight line from (time0, value0) to (time1, value1).
    static Curve Linear(float time0, float value0, float time1, float value1);
    // From (time0, value0) to (time1, value1), starting and ending flat.
    static Curve EaseInOut(float time0, float value0, float time1, float value1);
    // The same value at every time.
    static Curve Constant(float value);

    // 0 without keys; the key's value with one key.
    [[nodiscard]] float Evaluate(float time) const;
    // Time of the first and the last key (0 without keys).
    [[nodiscard]] float StartTime() const { return Keys.empty() ? 0.0f : Keys.front().Time; }
    [[nodiscard]] float EndTime() const { return Keys.empty() ? 0.0f : Keys.back().Time; }
};

} // namespace pw
