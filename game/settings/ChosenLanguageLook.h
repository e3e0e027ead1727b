#pragma once

#include "platform/core/Component.h"

#include <string>

namespace pw::game {

// On a language button with a ButtonLook: marks the button as the chosen one while Language is
// the language the game speaks now (the settings screen's preview included), so the player
// sees which one is in use.
class ChosenLanguageLook : public Component {
    PW_TYPE(ChosenLanguageLook)
public:
    // The language the button stands for ("English", "French").
    std::string Language;

    static void Describe(TypeBuilder<ChosenLanguageLook>& t);

    void OnFrame() override;
    void OnValidate() override;
};

} // namespace pw::game
