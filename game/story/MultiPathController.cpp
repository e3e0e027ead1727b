/*
 * Jumps a Navigator to a frame at infinite transition speed, then either moves on to the next
 * frame or, once complete, tells a state machine that the game has ended. MoveToFrame starts the
 * jump as a routine spread over several frames. CheckForComplete tests the flag objects and, when
 * all are active, starts the last jump through the same path.
 */
#include "game/story/MultiPathController.h"

#include "game/story/Navigator.h"
#include "platform/core/Log.h"
#include "platform/fsm/StateMachine.h"
#include "platform/physics/BoxCollider.h"

#include <limits>

namespace pw::game {

PW_COMPONENT(MultiPathController, Component)

void MultiPathController::Describe(TypeBuilder<MultiPathController>& t) {
    t.Field("Navigator", &MultiPathController::Navigator)
        .Field("CompleteFlagObjects", &MultiPathController::CompleteFlagObjects)
        .Field("OptionColliders", &MultiPathController::OptionColliders)
        .Field("CompleteFrame", &MultiPathController::CompleteFrame)
        .Field("CompleteStateMachine", &MultiPathController::CompleteStateMachine)
        .As(FieldRole::SendsFixedEvent("EndGameExternal"))
        .Field("_defaultTransitionSpeed", &MultiPathController::_defaultTransitionSpeed)
        .Field("_isComplete", &MultiPathController::_isComplete)
        .Method("MoveToFrame", &MultiPathController::MoveToFrame)
        .Method("CheckForComplete", &MultiPathController::CheckForComplete);
}

void MultiPathController::EnableColliders(bool enabled) {
    for (const Ref<BoxCollider>& collider : OptionColliders) {
        if (BoxCollider* c = collider.Get()) {
            c->SetEnabled(enabled);
        }
    }
}

void MultiPathController::MoveToFrame(int i) {
    if (!Navigator) {
        Log::Error("MultiPathController on " + GetObject().Path() + ": MoveToFrame: Navigator is not set");
        return;
    }
    // The jump itself does not turn the colliders back on; that happens in CheckForComplete.
    EnableColliders(false);
    StartRoutine(Jump(i));
}

Routine MultiPathController::Jump(int i) {
    // The navigator is looked up again after each wait: it may be gone by then.
    auto navigator = [this]() -> game::Navigator* {
        game::Navigator* n = Navigator.Get();
        if (n == nullptr) {
            Log::Error("MultiPathController on " + GetObject().Path() +
                       ": the Navigator went away during a jump");
        }
        return n;
    };
    if (game::Navigator* n = navigator()) {
        // Holds for the GoToFrame call only: the default speed is back before GoToNextFrame, so
        // that step runs at the normal pace.
        n->SetPanelTransitionSpeed(std::numeric_limits<float>::infinity());
    }
    co_await EndOfFrame();
    if (game::Navigator* n = navigator()) {
        n->GoToFrame(i);
    }
    co_await EndOfFrame();
    if (game::Navigator* n = navigator()) {
        n->SetPanelTransitionSpeed(_defaultTransitionSpeed);
    }
    co_await EndOfFrame();
    // Read after the waits, so completion reached while a jump is running changes how that jump
    // ends.
    if (_isComplete) {
        if (StateMachine* machine = CompleteStateMachine.Get()) {
            machine->SendEvent("EndGameExternal");
        } else {
            Log::Error("MultiPathController on " + GetObject().Path() + ": CompleteStateMachine is not set");
        }
    } else if (game::Navigator* n = navigator()) {
        n->GoToNextFrame();
    }
    co_await EndOfFrame();
}

void MultiPathController::CheckForComplete() {
    // Options become usable again even when some flags are still missing; on completion
    // MoveToFrame turns them off again.
    EnableColliders(true);
    for (const Ref<Object>& flag : CompleteFlagObjects) {
        const Object* f = flag.Get();
        // A flag object that is gone counts as not complete. Only its own active state is asked
        // for, and an empty list passes as complete.
        if (f == nullptr || !f->ActiveSelf()) {
            return;
        }
    }
    // Must precede MoveToFrame, since the routine chooses between the end event and the next frame
    // by this flag.
    _isComplete = true;
    MoveToFrame(CompleteFrame);
}

} // namespace pw::game
