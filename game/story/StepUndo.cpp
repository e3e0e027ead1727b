/*
 * Takes a snapshot of the scene on frames where navigation is unlocked, files it under the
 * sequencer's target step, and writes it back when the story returns to that step. Collect builds
 * the lists of machines, bubbles and switched objects once; Look and Restore walk them by index,
 * so their order must not change afterwards. A step back is only noted in the step-changed handler
 * and carried out by the next OnFrame, while a step played again is restored inside the handler.
 */
#include "game/story/StepUndo.h"

#include "game/dialogue/DialogueBehaviour.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fsm/GenericActions.h"
#include "platform/fsm/StateMachine.h"

#include <algorithm>

namespace pw::game {

PW_COMPONENT(StepUndo, Component)

void StepUndo::Describe(TypeBuilder<StepUndo>& t) {
    t.Method("CanUndo", &StepUndo::CanUndo);
}

namespace {
// A bubble counts as shown once it is on and has some size (growing in or fully grown).
bool Shown(const DialogueBehaviour& bubble) {
    const Object& o = bubble.GetObject();
    return o.ActiveInHierarchy() && o.LocalScale().x > 0.05f;
}
} // namespace

// Only the step directly before counts: from step 7 it needs a snapshot of 6, and one of 5 does
// not help.
bool StepUndo::CanUndo(int from) const {
    return _kept.contains(from - 1);
}

void StepUndo::OnEnable() {
    if (!_sequencer) {
        _sequencer = Ref<StepSequencer>(StepSequencer::Find(&GetObject()));
    }
    StepSequencer* sequencer = _sequencer.Get();
    if (sequencer == nullptr) {
        return;
    }
    // Subscribed before the machines enter their first states, so a step played again is put
    // back before a machine's step watcher can start it anew.
    if (_subscription == 0) {
        _subscription = sequencer->StepChanged.Subscribe(
            [this](int oldStep, int newStep) { OnStepChanged(oldStep, newStep); });
    }
    // The sequencer holds on to this callback, so the component is tested on each call; when it is
    // gone or inactive, steps back are allowed.
    Ref<StepUndo> self(this);
    sequencer->BackAllowed = [self](int from) {
        return !self || !self->IsActiveAndEnabled() || self->CanUndo(from);
    };
}

void StepUndo::OnDisable() {
    if (StepSequencer* sequencer = _sequencer.Get()) {
        sequencer->StepChanged.Unsubscribe(_subscription);
        sequencer->BackAllowed = nullptr;
    }
    _subscription = 0;
}

void StepUndo::OnFirstFrame() {
    if (!_sequencer) {
        Log::Warning("StepUndo on " + GetObject().Path() +
                     ": the scene has no step sequencer; steps back are not undone");
        return;
    }
    Collect();
}

void StepUndo::Collect() {
    Scene* scene = GetObject().GetScene();
    for (StateMachine* machine : GetWorld().FindAll<StateMachine>(true)) {
        if (machine->GetObject().GetScene() != scene) {
            continue;
        }
        _machines.emplace_back(machine);
        for (const MachineState& state : machine->States) {
            for (const auto& action : state.Actions) {
                auto* setActive = dynamic_cast<SetObjectActiveAction*>(action.get());
                Object* target = setActive != nullptr ? setActive->Target.Get() : nullptr;
                // An object switched by several actions is listed once, so each snapshot holds a
                // single value for it.
                if (target != nullptr &&
                    std::none_of(_switched.begin(), _switched.end(),
                                 [&](const Ref<Object>& o) { return o.Get() == target; })) {
                    _switched.emplace_back(target);
                }
            }
        }
    }
    for (DialogueBehaviour* bubble : GetWorld().FindAll<DialogueBehaviour>(true)) {
        if (bubble->GetObject().GetScene() == scene) {
            _bubbles.emplace_back(bubble);
        }
    }
    _collected = true;
}

StepUndo::Kept StepUndo::Look() const {
    Kept kept;
    for (const Ref<StateMachine>& machine : _machines) {
        // A machine that is gone still gets an entry, which keeps the indexes in line with
        // _machines.
        kept.MachineStates.push_back(machine ? machine->CurrentState() : std::string());
    }
    for (const Ref<DialogueBehaviour>& bubble : _bubbles) {
        kept.BubblesShown.push_back(bubble && Shown(*bubble));
    }
    for (const Ref<Object>& object : _switched) {
        kept.ObjectsOn.push_back(object && object->ActiveSelf());
    }
    return kept;
}

void StepUndo::OnStepChanged(int oldStep, int newStep) {
    if (!_collected) {
        return;
    }
    // Going back from 5 to 4 sets _undoneFrom to 5, and going on to 3 leaves it there. Playing 4
    // and then 5 again restores both, and reaching 5 clears it.
    if (newStep == oldStep - 1 && _kept.contains(newStep)) {
        _backTo = newStep;
        // These states are compared on the next frame to tell whether a machine reacted to the
        // step back.
        _statesAtBack = Look().MachineStates;
        _undoneFrom = std::max(_undoneFrom, oldStep);
        return;
    }
    _backTo = -1;
    if (newStep == oldStep + 1 && newStep <= _undoneFrom && _kept.contains(newStep)) {
        // A step undone, played again: it comes back as the player left it, not from its start
        // (a mini-game won stays won, a bubble read stays read).
        Restore(_kept[newStep]);
        if (newStep >= _undoneFrom) {
            _undoneFrom = -1;
        }
        return;
    }
    // Any other move, such as a jump or a step not played before, ends the replay.
    _undoneFrom = -1;
}

void StepUndo::OnFrame() {
    StepSequencer* sequencer = _sequencer.Get();
    if (sequencer == nullptr || !_collected) {
        return;
    }
    if (_backTo >= 0) {
        const int step = _backTo;
        _backTo = -1;
        // A machine that left its state on the step back answers it in its own way.
        if (Look().MachineStates == _statesAtBack && sequencer->TargetStep == step) {
            Restore(_kept[step]);
        }
        return;
    }
    // Each unlocked frame overwrites the entry, so the last look before a lock or a move is the
    // one that stays.
    if (!sequencer->NavigationDisabled) {
        _kept[sequencer->TargetStep] = Look();
    }
}

void StepUndo::Restore(const Kept& kept) {
    for (std::size_t i = 0; i < _switched.size() && i < kept.ObjectsOn.size(); ++i) {
        if (Object* object = _switched[i].Get();
            object != nullptr && object->ActiveSelf() != kept.ObjectsOn[i]) {
            object->SetActive(kept.ObjectsOn[i]);
        }
    }
    for (std::size_t i = 0; i < _bubbles.size() && i < kept.BubblesShown.size(); ++i) {
        DialogueBehaviour* bubble = _bubbles[i].Get();
        // Bubbles already as kept are skipped, so they do not scale again.
        if (bubble == nullptr || Shown(*bubble) == kept.BubblesShown[i]) {
            continue;
        }
        if (kept.BubblesShown[i]) {
            bubble->ScaleIn();
        } else {
            bubble->ScaleOut();
        }
    }
    for (std::size_t i = 0; i < _machines.size() && i < kept.MachineStates.size(); ++i) {
        StateMachine* machine = _machines[i].Get();
        // An empty name, as Look stores for a machine that is gone, changes nothing.
        if (machine != nullptr && !kept.MachineStates[i].empty() &&
            machine->CurrentState() != kept.MachineStates[i]) {
            machine->ReturnToState(kept.MachineStates[i]);
        }
    }
}

} // namespace pw::game
