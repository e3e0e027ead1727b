#pragma once

#include "platform/core/Reflection.h"

#include <vector>

namespace pw::game {

// A value over time given by keys and joined by straight lines; before the first key and after
// the last one the curve holds their values. Written in content as
//   {"Keys": [{"Time": 0, "Value": 1}, {"Time": 1, "Value": 0.5}]}
struct ValueCurve {
    struct Key {
        float Time = 0.0f;
        float Value = 0.0f;
        static void Describe(RecordBuilder<Key>& r) {
            r.Field("Time", &Key::Time).Field("Value", &Key::Value);
        }
    };
    // In time order.
    std::vector<Key> Keys;

    static void Describe(RecordBuilder<ValueCurve>& r) { r.Field("Keys", &ValueCurve::Keys); }

    static ValueCurve Line(float time0, float value0, float time1, float value1) {
        return ValueCurve{{{time0, value0}, {time1, value1}}};
    }
    // 0 without keys.
    float Evaluate(float time) const;
};

} // namespace pw::game
