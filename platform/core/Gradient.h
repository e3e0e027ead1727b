#pragma once

#include "platform/core/Reflection.h"

#include <vector>

namespace pw {

// A colour along 0..1 given by colour keys and, apart from them, alpha keys. Between two keys
// the value blends linearly (Mode "Blend") or holds the earlier key's value (Mode "Fixed");
// before the first key and after the last the gradient holds their values. Written in content as
//   {"ColorKeys": [{"Time": 0, "Color": "#000000"}, {"Time": 1, "Color": "#ffffff"}],
//    "AlphaKeys": [{"Time": 0, "Alpha": 1}], "Mode": "Blend"}
// A gradient without colour keys is white, one without alpha keys is opaque.
struct Gradient {
    enum class BlendMode { Blend, Fixed };
    PW_NESTED_ENUM(BlendMode, {"Blend", 0}, {"Fixed", 1})

    struct ColorKey {
        float Time = 0.0f;
        pw::Color Color = pw::Color::White();
        static void Describe(RecordBuilder<ColorKey>& r);
    };
    struct AlphaKey {
        float Time = 0.0f;
        float Alpha = 1.0f;
        static void Describe(RecordBuilder<AlphaKey>& r);
    };

    // In time order; Evaluate sorts nothing.
    std::vector<ColorKey> ColorKeys;
    std::vector<AlphaKey> AlphaKeys;
    BlendMode Mode = BlendMode::Blend;

    static void Describe(RecordBuilder<Gradient>& r);

    // From one colour at 0 to another at 1 (alpha taken from the colours).
    static Gradient Between(const Color& from, const Color& to);

    [[nodiscard]] Color Evaluate(float time) const;
};

} // namespace pw
