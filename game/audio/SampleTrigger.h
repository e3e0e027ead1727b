#pragma once

#include "platform/core/Reflection.h"

namespace pw::game {

// One play of a sample sequencer's sample.
//   {"freeTiming": 0.25, "transpose": 7}
struct SampleTrigger {
    // Start, in seconds after the sequence is played.
    double freeTiming = 0.0;
    // Pitch shift in semitones; 12 is an octave up.
    float transpose = 0.0f;

    static void Describe(RecordBuilder<SampleTrigger>& r) {
        r.Field("freeTiming", &SampleTrigger::freeTiming).Field("transpose", &SampleTrigger::transpose);
    }
};

} // namespace pw::game
