#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace pw::toolkit {

class PlayableCharacter;

// Turns the main action (a tap, a primary click, Space: the input's "MainAction" button) into
// calls on the characters: MainActionStart when it goes down, MainActionEnd when it comes up.
// The characters are the current level's, or, without a level, every enabled character of the
// loaded scenes. Works while its object is active, so a level's input ends with its panel.
class MainActionInput : public Component {
    PW_TYPE(MainActionInput)
public:
    static void Describe(TypeBuilder<MainActionInput>&) {}
    void OnFrame() override;

private:
    void Targets(std::vector<PlayableCharacter*>& out);
    std::vector<PlayableCharacter*> _targets;
};

} // namespace pw::toolkit
