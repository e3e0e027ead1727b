/*
 * Logs which object asked to quit, then asks the world to end the game.
 */
#include "game/flow/QuitGame.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace pw::game {

PW_COMPONENT(QuitGame, Component)

void QuitGame::Describe(TypeBuilder<QuitGame>& t) {
    t.Method("Quit", &QuitGame::Quit);
}

void QuitGame::Quit() {
    Log::Info("Quit from '" + GetObject().Path() + "'");
    GetWorld().Quit();
}

} // namespace pw::game
