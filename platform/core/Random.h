#pragma once

#include <cstdint>
#include <random>

namespace pw {

// The one seeded source behind every random draw of the game. `--seed N` sets it; tests seed
// it so that every scenario replays the same way.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform float in [min, max] (both ends included).
    static float Range(float min, float max);
    // Uniform float in [0, 1].
    static float Value();
    static std::mt19937_64& Engine();
};

} // namespace pw
