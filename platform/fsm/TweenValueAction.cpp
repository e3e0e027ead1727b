/*
 * Runs a number from From to To with a tween and passes each value to a component's operation.
 * OnEnter starts the tween and gives it two callbacks, which lead to Write for each value and to
 * Completed at the end. With WaitForCompletion the action stays unfinished until Completed;
 * otherwise it finishes at once and the tween goes on by itself, even after the state is left,
 * unless KillOnExit is set.
 */
#include "platform/fsm/TweenValueAction.h"

#include "platform/core/DesignerEvent.h"
#include "platform/core/World.h"
#include "platform/fsm/StateMachine.h"
#include "platform/tween/Tweens.h"

namespace pw {

PW_REGISTER_NAMED(TweenValueAction, "TweenValueAction", TypeKind::Action, MachineAction)

void TweenValueAction::Describe(TypeBuilder<TweenValueAction>& t) {
    t.Field("Id", &TweenValueAction::Id)
        .Field("From", &TweenValueAction::From)
        .Field("To", &TweenValueAction::To)
        .Field("Duration", &TweenValueAction::Duration)
        .Field("Delay", &TweenValueAction::Delay)
        .Field("Ease", &TweenValueAction::EaseType)
        .Field("Loops", &TweenValueAction::Loops)
        .Field("LoopType", &TweenValueAction::LoopKind)
        .Field("RealTime", &TweenValueAction::RealTime)
        .Field("Target", &TweenValueAction::Target)
        .Field("Type", &TweenValueAction::Type)
        .Field("Method", &TweenValueAction::Method)
        .Field("WaitForCompletion", &TweenValueAction::WaitForCompletion)
        .Field("FinishEvent", &TweenValueAction::FinishEvent)
        .As(FieldRole::SendsEvent())
        .Field("KillOnExit", &TweenValueAction::KillOnExit);
}

void TweenValueAction::Reset() {
    Id.clear();
    From = 0.0f;
    To = 1.0f;
    Duration = 1.0f;
    Delay = 0.0f;
    EaseType = Ease::OutQuad;
    Loops = 1;
    LoopKind = LoopType::Restart;
    RealTime = false;
    Target = nullptr;
    Type.clear();
    Method.clear();
    WaitForCompletion = false;
    FinishEvent.clear();
    KillOnExit = false;
}

std::string TweenValueAction::ErrorCheck() const {
    if (Duration < 0.0f) {
        return "Duration must not be negative";
    }
    if (WaitForCompletion && Loops < 0) {
        return "an endless tween never completes: the action would wait forever";
    }
    // An empty Method is valid: Write then just keeps the number in _value.
    if (!Method.empty()) {
        const TypeInfo* type = TypeRegistry::Find(Type);
        if (type == nullptr || type->Kind != TypeKind::Component) {
            return "unknown component type '" + Type + "'";
        }
        const MethodInfo* method = type->FindMethod(Method);
        if (method == nullptr || method->ParamTypes.size() != 1) {
            return Type + " has no operation " + Method + " taking one number";
        }
    }
    return {};
}

void TweenValueAction::OnEnter() {
    // Numbers this entry for Completed. If the state is left and entered again while the first
    // tween still runs, that tween reports 1 while _entry is 2, and a waiting action ignores it.
    long long entry = ++_entry;
    _value = From;
    // The callbacks hold a weak pointer, so a tween that outlives the action finds nothing to lock
    // and does nothing.
    std::weak_ptr<TweenValueAction*> self = _self;
    Tween& tween = GetWorld().Get<Tweens>().FromTo<float>(
        TweenTarget(static_cast<Component*>(&Machine())),
        [self](float v) {
            if (auto alive = self.lock()) {
                (*alive)->Write(v);
            }
        },
        From, To, Duration);
    tween.SetEase(EaseType).SetDelay(Delay).SetLoops(Loops, LoopKind).SetRealTime(RealTime);
    if (!Id.empty()) {
        tween.SetId(Id);
    }
    tween.OnComplete([self, entry] {
        if (auto alive = self.lock()) {
            (*alive)->Completed(entry);
        }
    });
    // Each entry replaces the handle, so OnExit can kill the latest tween but not one left running
    // by an earlier entry.
    _tween = tween.Handle();
    if (!WaitForCompletion) {
        Finish();
    }
}

void TweenValueAction::OnExit() {
    if (KillOnExit) {
        _tween.Kill(false);
    }
}

void TweenValueAction::Write(float value) {
    _value = value;
    if (Method.empty() || !HasMachine()) {
        return;
    }
    // Without a Target the operation is called on the machine's own object.
    Object* target = Target.Get() != nullptr ? Target.Get() : &GetObject();
    InvokeOperation(target, Type, Method, {value},
                    "StateMachine " + Machine().MachineName() + ": " + StateName() + ": TweenValueAction");
}

void TweenValueAction::Completed(long long entry) {
    if (WaitForCompletion) {
        // Only the entry that started the tween finishes with it.
        if (entry != _entry || !IsActive()) {
            return;
        }
        // Sent before Finish, so it comes ahead of FINISHED. If it moves the machine to another
        // state, this action is inactive by then and ActionFinished ignores it.
        if (!FinishEvent.empty()) {
            SendEvent(FinishEvent);
        }
        Finish();
        return;
    }
    // There is no entry test here: the event is sent even after the state has been left, and the
    // machine handles it in whatever state is then current.
    if (!FinishEvent.empty() && HasMachine()) {
        SendEvent(FinishEvent);
    }
}

} // namespace pw
