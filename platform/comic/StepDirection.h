#pragma once

#include "platform/core/Reflection.h"

#include <cstdint>

namespace pw {

// Which changes of the target step a step watcher reacts to: a move to a higher step is
// forward, to a lower one backward. Values outside the three never match.
enum class StepDirection : std::int32_t { BothDirections = 0, ForwardOnly = 1, BackwardOnly = 2 };
PW_ENUM(StepDirection, {"BothDirections", 0}, {"ForwardOnly", 1}, {"BackwardOnly", 2})

// Whether a change from oldStep to newStep passes the filter.
constexpr bool MatchesDirection(StepDirection filter, int oldStep, int newStep) {
    switch (filter) {
    case StepDirection::BothDirections:
        return true;
    case StepDirection::ForwardOnly:
        return oldStep < newStep;
    case StepDirection::BackwardOnly:
        return newStep < oldStep;
    }
    return false;
}

} // namespace pw
