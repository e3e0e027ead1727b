#pragma once

#include "platform/core/Reflection.h"

#include <optional>

namespace pw::game {

// The platforms the game is built for, as scene data names them. Other is any run that is none
// of them (a tool, an unknown system).
enum class RuntimePlatform {
    OSXPlayer,
    WindowsPlayer,
    IPhonePlayer,
    Android,
    LinuxPlayer,
    WebGLPlayer,
    PS4,
    XboxOne,
    tvOS,
    Switch,
    Other
};
PW_ENUM(RuntimePlatform, {"OSXPlayer", 0}, {"WindowsPlayer", 1}, {"IPhonePlayer", 2}, {"Android", 3},
        {"LinuxPlayer", 4}, {"WebGLPlayer", 5}, {"PS4", 6}, {"XboxOne", 7}, {"tvOS", 8}, {"Switch", 9},
        {"Other", 10})

// The platform this build runs on: desktop Linux is LinuxPlayer. Tests (and tools that preview
// another device) may set an override; an empty override goes back to the build's own platform.
RuntimePlatform CurrentPlatform();
void SetPlatformOverride(std::optional<RuntimePlatform> platform);

} // namespace pw::game
