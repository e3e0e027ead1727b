/*
 * Handles the screens around a level: a splash that fades out and loads the first scene, a start
 * screen that moves on at a button press, and a selector whose methods change level, restart,
 * resume or reset scores. The selector hands level changes to LevelManager, which fades before
 * loading, while the start screen goes straight to the loading scene and the splash loads its
 * scene directly.
 */
#include "game/minigames/runner/LevelScreens.h"

#include "game/minigames/runner/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/toolkit/HighScores.h"
#include "platform/toolkit/LoadingSceneLoader.h"
#include "platform/toolkit/RunHud.h"
#include "platform/toolkit/RunManager.h"

namespace pw::game {

PW_COMPONENT(SplashScreen, Component)
PW_COMPONENT(StartScreen, Component)
PW_COMPONENT(LevelSelector, Component)

void SplashScreen::Describe(TypeBuilder<SplashScreen>& t) {
    t.Field("FirstLevel", &SplashScreen::FirstLevel).Field("AutoSkipDelay", &SplashScreen::AutoSkipDelay);
    t.Method("StopSplashScreen", &SplashScreen::StopSplashScreen);
}

void SplashScreen::OnFirstFrame() {
    if (toolkit::RunHud* hud = toolkit::RunHud::Instance()) {
        hud->FaderOn(false, 1.0f);
    }
    // A delay of 1 second or less turns the automatic skip off, so a skip cannot cut into the
    // one-second opening fade; 1.5 skips after 1.5 seconds.
    if (AutoSkipDelay > 1.0f) {
        _delayAfterClick = AutoSkipDelay;
        // The call goes by name, so the string must match the method name registered in Describe.
        CallLater("StopSplashScreen", _delayAfterClick);
    }
}

void SplashScreen::StopSplashScreen() {
    if (toolkit::RunHud* hud = toolkit::RunHud::Instance()) {
        hud->FaderOn(true, 1.0f);
    }
    StartRoutine(LoadFirstLevel());
}

Routine SplashScreen::LoadFirstLevel() {
    // Matches the one-second fade begun in StopSplashScreen; change both together.
    co_await WaitSeconds(1.0);
    // A negative index means the scene is not in the build, so the load is not attempted.
    if (GetWorld().Scenes().BuildIndexOf(FirstLevel) < 0) {
        Log::Error("SplashScreen on '" + GetObject().Path() + "': FirstLevel '" + FirstLevel +
                   "' is not in the build list");
        co_return;
    }
    GetWorld().Scenes().Load(FirstLevel);
}

void StartScreen::Describe(TypeBuilder<StartScreen>& t) {
    t.Field("NextLevelName", &StartScreen::NextLevelName);
    t.Method("GoToLevel", &StartScreen::GoToLevel);
}

void StartScreen::OnCreate() {
    ClaimInstance(*this);
}

void StartScreen::OnDestroy() {
    ReleaseInstance(*this);
}

void StartScreen::OnFrame() {
    // Button input and the reflected GoToLevel method share the same path.
    if (GetWorld().Get<Input>().NamedButtonDown("MainAction")) {
        GoToLevel();
    }
}

void StartScreen::GoToLevel() {
    toolkit::LoadingSceneLoader::LoadScene(GetWorld(), NextLevelName);
}

void LevelSelector::Describe(TypeBuilder<LevelSelector>& t) {
    t.Field("LevelName", &LevelSelector::LevelName);
    t.Method("GoToLevel", &LevelSelector::GoToLevel)
        .Method("RestartLevel", &LevelSelector::RestartLevel)
        .Method("Resume", &LevelSelector::Resume)
        .Method("ResetScore", &LevelSelector::ResetScore);
}

void LevelSelector::GoToLevel() {
    LevelManager* level = LevelManager::Instance();
    if (level == nullptr) {
        Log::Error("LevelSelector on '" + GetObject().Path() + "': no LevelManager in the scene");
        return;
    }
    level->GotoLevel(LevelName);
}

void LevelSelector::RestartLevel() {
    LevelManager* level = LevelManager::Instance();
    if (level == nullptr) {
        Log::Error("LevelSelector on '" + GetObject().Path() + "': no LevelManager in the scene");
        return;
    }
    Scene* scene = GetWorld().Scenes().Active();
    // Restarting loads the active scene again by name; without one, the empty name makes
    // LevelManager go to "StartScreen".
    level->GotoLevel(scene != nullptr ? scene->Name() : std::string());
}

void LevelSelector::Resume() {
    if (toolkit::RunManager* run = toolkit::RunManager::Instance()) {
        run->UnPause();
    }
}

void LevelSelector::ResetScore() {
    // Acts on the high scores, not on the points of the current run.
    toolkit::HighScores::Reset(GetWorld());
}

} // namespace pw::game
