#pragma once

#include "platform/core/Component.h"

namespace pw {
class StepSequencer;
}

namespace pw::game {

// The game's handle on the story step of its scene: mini-games, drop zones, the multi-path
// controller and designer bindings move the story and lock the player's navigation through it.
// Every operation acts on the step sequencer of the navigator's scene; with none, it logs an
// error and does nothing.
class Navigator : public Component {
    PW_TYPE(Navigator)
public:
    static void Describe(TypeBuilder<Navigator>& t);

    // One step on, with the step-changed notice; nothing at the last step.
    void GoToNextFrame();
    // One step on; then, when navigation is true, the player's navigation is unlocked. Designer
    // calls reach both forms by the one name, with or without the boolean.
    void GoToNextFrame(bool navigation);
    // One step back, with the notice; nothing at step 0.
    void GoToPreviousFrame();
    // Writes the target step as it is: no clamping and no step-changed notice, so no step
    // watcher reacts. The sequencer shows the nearest step that exists.
    void GoToFrame(int i);
    void DisableNavigation();
    void EnableNavigation();
    // The sequencer's gesture rate: how fast panel transitions run (infinity jumps).
    void SetPanelTransitionSpeed(float spd);

private:
    StepSequencer* Sequencer(const char* operation) const;
};

} // namespace pw::game
