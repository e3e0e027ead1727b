/*
 * Answers which platform the game should behave as. An override, when set, wins over the platform
 * fixed by the compiler's macros.
 */
#include "game/story/RuntimePlatform.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace pw::game {

namespace {
std::optional<RuntimePlatform>& Override() {
    // Created on first use, so it is ready even for a call made during static initialisation.
    static std::optional<RuntimePlatform> platform;
    return platform;
}

constexpr RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
    // Tested before __linux__, which Android compilers define too.
    return RuntimePlatform::Android;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebGLPlayer;
#elif defined(__APPLE__)
#if TARGET_OS_TV
    // Tested before TARGET_OS_IPHONE, which is also 1 on tvOS.
    return RuntimePlatform::tvOS;
#elif TARGET_OS_IPHONE
    return RuntimePlatform::IPhonePlayer;
#else
    return RuntimePlatform::OSXPlayer;
#endif
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__linux__)
    return RuntimePlatform::LinuxPlayer;
#else
    return RuntimePlatform::Other;
#endif
}
} // namespace

RuntimePlatform CurrentPlatform() {
    return Override().value_or(BuildPlatform());
}

void SetPlatformOverride(std::optional<RuntimePlatform> platform) {
    Override() = platform;
}

} // namespace pw::game
