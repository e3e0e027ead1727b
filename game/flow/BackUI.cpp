/*
 * Turns a button press into the game event "BackToMenu"; GameManager listens and does the leaving.
 */
#include "game/flow/BackUI.h"

#include "platform/uikit/GameEvents.h"

namespace pw::game {

PW_COMPONENT(BackUI, Component)

void BackUI::Describe(TypeBuilder<BackUI>& t) {
    t.Method("BackToMenu", &BackUI::BackToMenu);
}

void BackUI::BackToMenu() {
    GetWorld().Get<GameEvents>().Send("BackToMenu");
}

} // namespace pw::game
