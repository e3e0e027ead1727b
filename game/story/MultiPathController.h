#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace pw {
class BoxCollider;
class StateMachine;
} // namespace pw

namespace pw::game {

class Navigator;

// Runs a scene in which the player explores several branches before the story goes on. A
// choice jumps to its branch (MoveToFrame, bound to the choices); the end of each branch calls
// CheckForComplete, which offers the choices again and, once every branch's flag object is
// active, jumps to CompleteFrame and tells CompleteStateMachine "EndGameExternal".
class MultiPathController : public Component {
    PW_TYPE(MultiPathController)
public:
    // Used to jump and to set the transition speed.
    Ref<game::Navigator> Navigator;
    // One per branch; a branch is done when its flag object is active (own flag).
    std::vector<Ref<Object>> CompleteFlagObjects;
    // The clickable choices; switched off while a jump runs.
    std::vector<Ref<BoxCollider>> OptionColliders;
    // Step jumped to once every branch is done.
    int CompleteFrame = 0;
    // Told "EndGameExternal" after the final jump.
    Ref<StateMachine> CompleteStateMachine;

    static void Describe(TypeBuilder<MultiPathController>& t);

    // Jumps to step i: the choices go off, then over four frame ends the transition speed is
    // set to infinity, the step is written, the speed is put back and the story steps on (or,
    // once complete, "EndGameExternal" is sent).
    void MoveToFrame(int i);
    // Offers the choices again; finishes when every branch is done (true with no flags).
    void CheckForComplete();

    bool IsComplete() const { return _isComplete; }

private:
    Routine Jump(int i);
    void EnableColliders(bool enabled);

    // Transition speed restored after a jump. Default 5.
    float _defaultTransitionSpeed = 5.0f;
    bool _isComplete = false;
};

} // namespace pw::game
