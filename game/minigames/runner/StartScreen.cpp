/*
 * Polls the main action each frame and passes the next level to the loading scene loader.
 * GoToLevel is also registered by name, so it does not depend on the input. The instance claimed
 * on creation is released on destruction; keep the two paired.
 */
#include "game/minigames/runner/StartScreen.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/toolkit/LoadingSceneLoader.h"

namespace pw::game {

PW_COMPONENT(StartScreen, Component)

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
    if (GetWorld().Get<Input>().NamedButtonDown("MainAction")) {
        GoToLevel();
    }
}

void StartScreen::GoToLevel() {
    toolkit::LoadingSceneLoader::LoadScene(GetWorld(), NextLevelName);
}

} // namespace pw::game
