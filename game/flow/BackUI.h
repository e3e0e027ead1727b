#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// A button target that leaves for the main menu through the game manager.
class BackUI : public Component {
    PW_TYPE(BackUI)
public:
    static void Describe(TypeBuilder<BackUI>& t);

    // Sends the game event "BackToMenu".
    void BackToMenu();
};

} // namespace pw::game
