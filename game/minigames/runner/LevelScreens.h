#pragma once

#include "platform/core/Component.h"
#include "platform/toolkit/SingleInstance.h"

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

// The start screen: the main action going down loads NextLevelName.
class StartScreen : public Component, public toolkit::SingleInstance<StartScreen> {
    PW_TYPE(StartScreen)
public:
    std::string NextLevelName;

    static void Describe(TypeBuilder<StartScreen>& t);

    void GoToLevel();
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;
};

// Level buttons: go to a level, restart this one, resume the paused run, forget the high score.
class LevelSelector : public Component {
    PW_TYPE(LevelSelector)
public:
    std::string LevelName;

    static void Describe(TypeBuilder<LevelSelector>& t);

    void GoToLevel();
    void RestartLevel();
    void Resume();
    void ResetScore();
};

} // namespace pw::game
