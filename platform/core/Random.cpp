/*
 * Draws all come from one shared engine that starts from seed 1, so the same seed and call order
 * replay the same values.
 */
#include "platform/core/Random.h"

namespace pw {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(1);
    return engine;
}

void Random::Seed(std::uint64_t seed) {
    Engine().seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    // An empty range draws nothing, so the sequence does not advance.
    if (maxExclusive <= min) {
        return min;
    }
    std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
    return dist(Engine());
}

float Random::Range(float min, float max) {
    if (max <= min) {
        return min;
    }
    // Draw on the closed interval: 24 bits of mantissa, then scale.
    std::uint64_t bits = Engine()() >> 40;
    // Dividing by 16777215, the largest 24-bit value, lets unit reach exactly 1.
    double unit = static_cast<double>(bits) / static_cast<double>((1ull << 24) - 1);
    return static_cast<float>(min + (max - min) * unit);
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

} // namespace pw
