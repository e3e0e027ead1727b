#pragma once

#include "platform/core/World.h"

namespace pw::toolkit {

// The best points of any run, kept in the settings store under "Toolkit.HighScore" (a float).
// The store writes through a temporary file, so a crash never loses or corrupts the value.
class HighScores {
public:
    static constexpr const char* Key = "Toolkit.HighScore";

    // 0 when none is stored.
    static float Best(World& world);
    // Stores points when they beat the best; answers whether they did.
    static bool Submit(World& world, float points);
    static void Reset(World& world);
};

} // namespace pw::toolkit
