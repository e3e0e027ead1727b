/*
 * Runs a timed chain: the first frame starts a HUD fade and schedules StopSplashScreen, which
 * fades the other way and starts the routine that loads the level.
 */
#include "game/minigames/runner/SplashScreen.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/toolkit/RunHud.h"

namespace pw::game {

PW_COMPONENT(SplashScreen, Component)

void SplashScreen::Describe(TypeBuilder<SplashScreen>& t) {
    t.Field("FirstLevel", &SplashScreen::FirstLevel).Field("AutoSkipDelay", &SplashScreen::AutoSkipDelay);
    // This name must match the string given to CallLater.
    t.Method("StopSplashScreen", &SplashScreen::StopSplashScreen);
}

void SplashScreen::OnFirstFrame() {
    if (toolkit::RunHud* hud = toolkit::RunHud::Instance()) {
        hud->FaderOn(false, 1.0f);
    }
    if (AutoSkipDelay > 1.0f) {
        _delayAfterClick = AutoSkipDelay;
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
    // Waits as long as the fade just started, so the scene changes once it is done.
    co_await WaitSeconds(1.0);
    // A negative index means an unknown scene; the routine then ends and nothing is loaded.
    if (GetWorld().Scenes().BuildIndexOf(FirstLevel) < 0) {
        Log::Error("SplashScreen on '" + GetObject().Path() + "': FirstLevel '" + FirstLevel +
                   "' is not in the build list");
        co_return;
    }
    GetWorld().Scenes().Load(FirstLevel);
}

} // namespace pw::game
