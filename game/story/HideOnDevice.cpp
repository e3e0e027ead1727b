/*
 * Maps the running platform to one of the designer's flags and, if it is set, deactivates the
 * object once at creation. Nothing here activates the object, so a clear flag leaves its state
 * alone.
 */
#include "game/story/HideOnDevice.h"

#include "platform/core/Object.h"

namespace pw::game {

PW_COMPONENT(HideOnDevice, Component)

void HideOnDevice::Describe(TypeBuilder<HideOnDevice>& t) {
    t.Field("OSXPlayer", &HideOnDevice::OSXPlayer)
        .Field("WindowsPlayer", &HideOnDevice::WindowsPlayer)
        .Field("IPhonePlayer", &HideOnDevice::IPhonePlayer)
        .Field("Android", &HideOnDevice::Android)
        .Field("LinuxPlayer", &HideOnDevice::LinuxPlayer)
        .Field("WebGLPlayer", &HideOnDevice::WebGLPlayer)
        .Field("PS4", &HideOnDevice::PS4)
        .Field("XboxOne", &HideOnDevice::XboxOne)
        .Field("tvOS", &HideOnDevice::tvOS)
        .Field("Switch", &HideOnDevice::Switch);
}

bool HideOnDevice::HidesOn(RuntimePlatform platform) const {
    // There is no default case, so compilers that check enum switches can point out a new platform
    // without a flag.
    switch (platform) {
    case RuntimePlatform::OSXPlayer:
        return OSXPlayer;
    case RuntimePlatform::WindowsPlayer:
        return WindowsPlayer;
    case RuntimePlatform::IPhonePlayer:
        return IPhonePlayer;
    case RuntimePlatform::Android:
        return Android;
    case RuntimePlatform::LinuxPlayer:
        return LinuxPlayer;
    case RuntimePlatform::WebGLPlayer:
        return WebGLPlayer;
    case RuntimePlatform::PS4:
        return PS4;
    case RuntimePlatform::XboxOne:
        return XboxOne;
    case RuntimePlatform::tvOS:
        return tvOS;
    case RuntimePlatform::Switch:
        return Switch;
    case RuntimePlatform::Other:
        return false;
    }
    // Reached only by a value outside the listed enumerators; it hides nothing, as for Other.
    return false;
}

void HideOnDevice::OnCreate() {
    // With only Android set, the object is hidden on Android and untouched on Switch.
    if (HidesOn(CurrentPlatform())) {
        GetObject().SetActive(false);
    }
}

} // namespace pw::game
