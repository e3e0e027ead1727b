#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// Lets the keyboard press a clickable spot: while its object is active and the story waits for
// the player's action (the scene's step sequencer has navigation locked, or there is none),
// Return or Space sends the ClickableObject's event on the same object to its machine, with the
// cursor manager's indicator feedback at the spot's centre. Read each frame.
class KeyActivation : public Component {
    PW_TYPE(KeyActivation)
public:
    static void Describe(TypeBuilder<KeyActivation>& t);

    // What a press of the key does.
    void Activate();

    void OnFrame() override;
};

} // namespace pw::game
