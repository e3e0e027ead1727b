#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// The main menu's Quit button calls Quit: the game ends after the frame it is pressed in, as when
// the window is closed (settings already stored stay stored). Hide the button, with
// HideOnDevice, on platforms where a game does not quit itself (the browser, phones).
class QuitGame : public Component {
    PW_TYPE(QuitGame)
public:
    static void Describe(TypeBuilder<QuitGame>& t);

    void Quit();
};

} // namespace pw::game
