/*
 * Offers button actions that pass straight on to the level manager, the run manager or the high
 * scores, with the target level's name as the only state. Both level changes go through
 * LevelManager::GotoLevel and so share its fade and unpausing; without a level manager they log an
 * error and do nothing.
 */
#include "game/minigames/runner/LevelSelector.h"

#include "game/minigames/runner/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/toolkit/HighScores.h"
#include "platform/toolkit/RunManager.h"

namespace pw::game {

PW_COMPONENT(LevelSelector, Component)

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
    // Restarting means loading the active scene again by name. With no active scene the name is
    // empty, which GotoLevel turns into "StartScreen".
    level->GotoLevel(scene != nullptr ? scene->Name() : std::string());
}

void LevelSelector::Resume() {
    if (toolkit::RunManager* run = toolkit::RunManager::Instance()) {
        run->UnPause();
    }
}

void LevelSelector::ResetScore() {
    toolkit::HighScores::Reset(GetWorld());
}

} // namespace pw::game
