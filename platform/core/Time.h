#pragma once

#include <cstdint>

namespace pw {

// The world's clocks, advanced once at the start of each frame.
struct Time {
    double GameTime = 0.0;        // scaled seconds since start
    double RealTime = 0.0;        // unscaled seconds since start
    double DeltaTime = 0.0;       // scaled seconds of this frame (the fixed step inside a physics step)
    double RealDeltaTime = 0.0;   // unscaled seconds of this frame
    double FrameDeltaTime = 0.0;  // scaled seconds of this frame, also inside a physics step
    double FixedDeltaTime = 0.02; // seconds of one physics step
    double TimeScale = 1.0;       // 0 pauses game time
    double MaxDeltaTime = 0.1;    // a longer frame is cut to this, so physics never spirals
    std::int64_t FrameCount = 0;
    std::int64_t PhysicsStepCount = 0;
    int TargetFrameRate = -1; // frames per second for windowed pacing; -1: as fast as the display allows
    bool InPhysicsStep = false;
};

} // namespace pw
