#pragma once

#include "game/story/RuntimePlatform.h"
#include "platform/core/Component.h"

namespace pw::game {

// Hides its object, at creation, on the platforms whose flag is set. All flags default to
// false; on a platform that is not listed (a tool run) nothing happens.
class HideOnDevice : public Component {
    PW_TYPE(HideOnDevice)
public:
    bool OSXPlayer = false;
    bool WindowsPlayer = false;
    bool IPhonePlayer = false;
    bool Android = false;
    bool LinuxPlayer = false;
    bool WebGLPlayer = false;
    bool PS4 = false;
    bool XboxOne = false;
    bool tvOS = false;
    bool Switch = false;

    static void Describe(TypeBuilder<HideOnDevice>& t);

    // Whether the flag of that platform is set (false for Other).
    bool HidesOn(RuntimePlatform platform) const;

    void OnCreate() override;
};

} // namespace pw::game
