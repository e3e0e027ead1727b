#pragma once

#include "platform/fsm/MachineAction.h"
#include "platform/tween/Tween.h"

#include <memory>
#include <string>

namespace pw {

// Starts a tween of a plain number from From to To over Duration seconds, with an id that game
// code can ask the tween library about (Tweens::IsActive(id)). Each frame's value goes to the
// public operation Method of the Type component on Target (empty: the machine's own object),
// when Method is given; Value() reads it too.
//
// With WaitForCompletion the action finishes when the tween completes, else at once. FinishEvent,
// when given, is sent to the own machine when the tween completes (while this state is still the
// one that started it, if the action waits). With KillOnExit, leaving the state ends the tween
// where it is; otherwise it runs on. The tween belongs to the machine and ends with it.
class TweenValueAction : public MachineAction {
    PW_TYPE(TweenValueAction)
public:
    std::string Id;
    float From = 0.0f;
    float To = 1.0f;
    float Duration = 1.0f;
    float Delay = 0.0f;
    pw::Ease EaseType = pw::Ease::OutQuad;
    // 1 plays once; -1 without end.
    int Loops = 1;
    LoopType LoopKind = LoopType::Restart;
    bool RealTime = false;
    Ref<Object> Target;
    std::string Type;
    std::string Method;
    bool WaitForCompletion = false;
    std::string FinishEvent;
    bool KillOnExit = false;

    static void Describe(TypeBuilder<TweenValueAction>& t);
    void Reset() override;
    std::string ErrorCheck() const override;
    void OnEnter() override;
    void OnExit() override;

    float Value() const { return _value; }

private:
    void Write(float value);
    void Completed(long long entry);

    float _value = 0.0f;
    long long _entry = 0;
    TweenHandle _tween;
    // Held weakly by the tween's callbacks, which may outlive this action.
    std::shared_ptr<TweenValueAction*> _self = std::make_shared<TweenValueAction*>(this);
};

} // namespace pw
