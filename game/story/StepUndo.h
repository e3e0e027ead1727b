#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace pw {
class StateMachine;
class StepSequencer;
} // namespace pw

namespace pw::game {

class DialogueBehaviour;

// Lets the player step back inside the story and see the step before as it was. While the
// player may step on (navigation unlocked), it keeps, for the step the story is at, what its
// scene shows: the state of each state machine of the scene, which bubbles are shown and which
// of the objects the machines switch on and off are on. A step back to a step kept that way
// brings it back, so the step looks as it did and the machines wait again for the step the
// player left; the next forward input brings that step back as the player left it. A step back to a step
// never at rest (a choice taken, a mini-game played, a jump) cannot be undone: the back is refused, and the
// next forward input still moves on. Where the scene's own machines answer a step back
// themselves (they leave their state on it), they are left to it.
class StepUndo : public Component {
    PW_TYPE(StepUndo)
public:
    static void Describe(TypeBuilder<StepUndo>& t);

    // Whether the story can go back from this step: the step before has been kept.
    bool CanUndo(int from) const;

    // Finds the scene's sequencer (on this object or in the scene) and follows its steps.
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    struct Kept {
        std::vector<std::string> MachineStates; // by _machines
        std::vector<bool> BubblesShown;         // by _bubbles
        std::vector<bool> ObjectsOn;            // by _switched
    };

    void Collect();
    Kept Look() const;
    void Restore(const Kept& kept);
    void OnStepChanged(int oldStep, int newStep);

    Ref<StepSequencer> _sequencer;
    int _subscription = 0;
    bool _collected = false;
    std::vector<Ref<StateMachine>> _machines;
    std::vector<Ref<DialogueBehaviour>> _bubbles;
    std::vector<Ref<Object>> _switched;
    std::map<int, Kept> _kept;
    // A step back waiting for the next frame, with the machines' states when it was made.
    int _backTo = -1;
    // The furthest step left by steps back; the steps up to it come back as they were left.
    int _undoneFrom = -1;
    std::vector<std::string> _statesAtBack;
};

} // namespace pw::game
