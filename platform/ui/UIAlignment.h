#pragma once

#include "platform/core/Reflection.h"

namespace pw {

// Where content sits in a rectangle: texts in their field, children in a layout group.
enum class UIAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
PW_ENUM(UIAlignment, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
        {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8})

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFactor(UIAlignment a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom.
inline float VerticalFactor(UIAlignment a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

} // namespace pw
