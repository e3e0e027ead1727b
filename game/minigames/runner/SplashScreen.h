#pragma once

#include "platform/core/Component.h"

#include <string>

namespace pw::game {

// The splash screen of the runner levels: the HUD fades in; with AutoSkipDelay above 1 it
// fades out again after that many seconds and loads FirstLevel one second later.
class SplashScreen : public Component {
    PW_TYPE(SplashScreen)
public:
    std::string FirstLevel;
    // Seconds; default 2. At 1 or less the screen stays.
    float AutoSkipDelay = 2.0f;

    static void Describe(TypeBuilder<SplashScreen>& t);

    void StopSplashScreen();
    void OnFirstFrame() override;

private:
    Routine LoadFirstLevel();
    float _delayAfterClick = 1.0f;
};

} // namespace pw::game
