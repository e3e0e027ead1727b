/*
 * Evaluates a gradient by locating the time among the colour keys and, separately, among the alpha
 * keys, then blending the two neighbours found in each list. Alpha comes from the alpha keys
 * alone.
 */
#include "platform/core/Gradient.h"

namespace pw {

namespace {

// Where time falls among the keys: the two neighbours and the blend between them.
template <class Key>
void Locate(const std::vector<Key>& keys, float time, bool fixed, std::size_t& a, std::size_t& b, float& t) {
    // These values serve a time at or before the first key. They are no valid indices for an empty
    // list, so Evaluate tests for that before it calls.
    a = 0;
    b = 0;
    t = 0.0f;
    if (keys.empty() || time <= keys.front().Time) {
        return;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].Time) {
            float span = keys[i].Time - keys[i - 1].Time;
            a = i - 1;
            b = i;
            // Keys at 0.2 and 0.6 with time 0.3 give t = 0.1 / 0.4 = 0.25. In Fixed mode a time
            // exactly on a key still yields the key before it.
            t = fixed ? 0.0f : (span > 0.0f ? (time - keys[i - 1].Time) / span : 1.0f);
            return;
        }
    }
    a = b = keys.size() - 1;
}

} // namespace

void Gradient::ColorKey::Describe(RecordBuilder<ColorKey>& r) {
    r.Field("Time", &ColorKey::Time).Field("Color", &ColorKey::Color);
}

void Gradient::AlphaKey::Describe(RecordBuilder<AlphaKey>& r) {
    r.Field("Time", &AlphaKey::Time).Field("Alpha", &AlphaKey::Alpha);
}

void Gradient::Describe(RecordBuilder<Gradient>& r) {
    r.Field("ColorKeys", &Gradient::ColorKeys)
        .Field("AlphaKeys", &Gradient::AlphaKeys)
        .Field("Mode", &Gradient::Mode);
}

Gradient Gradient::Between(const Color& from, const Color& to) {
    Gradient g;
    g.ColorKeys = {{0.0f, from}, {1.0f, to}};
    // Evaluate ignores the alpha inside colour keys, so it is repeated here as alpha keys.
    g.AlphaKeys = {{0.0f, from.a}, {1.0f, to.a}};
    return g;
}

Color Gradient::Evaluate(float time) const {
    bool fixed = Mode == BlendMode::Fixed;
    Color out = Color::White();
    if (!ColorKeys.empty()) {
        std::size_t a = 0;
        std::size_t b = 0;
        float t = 0.0f;
        Locate(ColorKeys, time, fixed, a, b, t);
        out = Color::Lerp(ColorKeys[a].Color, ColorKeys[b].Color, t);
    }
    // Discards the alpha blended from the colour keys, which leaves the result opaque when there
    // are no alpha keys.
    out.a = 1.0f;
    if (!AlphaKeys.empty()) {
        std::size_t a = 0;
        std::size_t b = 0;
        float t = 0.0f;
        Locate(AlphaKeys, time, fixed, a, b, t);
        out.a = AlphaKeys[a].Alpha + (AlphaKeys[b].Alpha - AlphaKeys[a].Alpha) * t;
    }
    return out;
}

} // namespace pw
