#pragma once

#include "platform/core/Reflection.h"

namespace pw::toolkit {

// Where a run stands. The run manager holds it; levels and characters read it.
enum class RunStatus {
    BeforeGameStart = 0,
    GameInProgress = 1,
    Paused = 2,
    GameOver = 3,
    LifeLost = 4,
    GoalReached = 5
};
PW_ENUM(RunStatus, {"BeforeGameStart", 0}, {"GameInProgress", 1}, {"Paused", 2}, {"GameOver", 3},
        {"LifeLost", 4}, {"GoalReached", 5})

} // namespace pw::toolkit
