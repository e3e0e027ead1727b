/*
 * Keeps one best score in the settings store, replaced when a submitted score beats it.
 */
#include "platform/toolkit/HighScores.h"

namespace pw::toolkit {

float HighScores::Best(World& world) {
    return world.Settings().GetFloat(Key, 0.0f);
}

bool HighScores::Submit(World& world, float points) {
    // The key test lets in a first score of 0 or below, since Best answers 0 without one; a tie is
    // refused.
    if (world.Settings().HasKey(Key) && points <= Best(world)) {
        return false;
    }
    world.Settings().SetFloat(Key, points);
    return true;
}

void HighScores::Reset(World& world) {
    world.Settings().DeleteKey(Key);
}

} // namespace pw::toolkit
