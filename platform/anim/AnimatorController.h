#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/core/Asset.h"

#include <string>
#include <string_view>
#include <vector>

namespace pw {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
PW_ENUM(AnimatorParameterType, {"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3})

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
PW_ENUM(ConditionMode, {"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5})

// A state machine of animation clips, shared by every Animator that plays it. Data:
//   {"type": "AnimatorController",
//    "Parameters": [{"Name": "IsDead", "Type": "Bool"}],
//    "Layers": [{"Name": "Base", "DefaultState": "Idle",
//                "States": [{"Name": "Idle", "Clip": "anim/Idle.json"}, {"Name": "Dead"}],
//                "Transitions": [{"From": "Idle", "To": "Dead",
//                                 "Conditions": [{"Parameter": "IsDead", "Mode": "If"}]}]}]}
class AnimatorController : public Asset {
    PW_TYPE(AnimatorController)
public:
    struct Parameter {
        std::string Name;
        AnimatorParameterType Type = AnimatorParameterType::Float;
        // Starting value (booleans: non-zero is true).
        float Default = 0.0f;
        static void Describe(RecordBuilder<Parameter>& r) {
            r.Field("Name", &Parameter::Name);
            r.Field("Type", &Parameter::Type);
            r.Field("Default", &Parameter::Default);
        }
    };
    // If / IfNot test a bool or trigger; Greater, Less, Equals and NotEqual compare a float or
    // integer with Threshold.
    struct Condition {
        std::string Parameter;
        ConditionMode Mode = ConditionMode::If;
        float Threshold = 0.0f;
        static void Describe(RecordBuilder<Condition>& r) {
            r.Field("Parameter", &Condition::Parameter);
            r.Field("Mode", &Condition::Mode);
            r.Field("Threshold", &Condition::Threshold);
        }
    };
    // Taken when every condition holds (and, with HasExitTime, once the state has played
    // ExitTime of its clip, in clip lengths). From empty means from any state of the layer;
    // such transitions are tested first and never lead into the state already playing.
    struct Transition {
        std::string From;
        std::string To;
        std::vector<Condition> Conditions;
        bool HasExitTime = false;
        float ExitTime = 1.0f;
        static void Describe(RecordBuilder<Transition>& r) {
            r.Field("From", &Transition::From);
            r.Field("To", &Transition::To);
            r.Field("Conditions", &Transition::Conditions);
            r.Field("HasExitTime", &Transition::HasExitTime);
            r.Field("ExitTime", &Transition::ExitTime);
        }
    };
    struct State {
        std::string Name;
        AssetRef<AnimationClip> Clip; // may be empty: the state keys nothing
        float Speed = 1.0f;           // clip playback rate
        // Type names of state hooks on the animator's object that are told when this state is
        // entered (see StateHook).
        std::vector<std::string> Hooks;
        // A float parameter: each entry starts that many seconds into the state (read after
        // the hooks ran, so a hook can draw it), which keeps loops of several figures out of
        // step. Empty: from the start.
        std::string CycleOffset;
        static void Describe(RecordBuilder<State>& r) {
            r.Field("Name", &State::Name);
            r.Field("Clip", &State::Clip);
            r.Field("Speed", &State::Speed);
            r.Field("Hooks", &State::Hooks);
            r.Field("CycleOffset", &State::CycleOffset);
        }
    };
    struct Layer {
        std::string Name;
        std::string DefaultState; // empty: the first state
        std::vector<State> States;
        std::vector<Transition> Transitions;
        // Hooks told about every state entered in this layer.
        std::vector<std::string> Hooks;
        static void Describe(RecordBuilder<Layer>& r) {
            r.Field("Name", &Layer::Name);
            r.Field("DefaultState", &Layer::DefaultState);
            r.Field("States", &Layer::States);
            r.Field("Transitions", &Layer::Transitions);
            r.Field("Hooks", &Layer::Hooks);
        }
    };

    std::vector<Parameter> Parameters;
    std::vector<Layer> Layers;

    static void Describe(TypeBuilder<AnimatorController>& t);
    // Reports states, transitions and conditions that name nothing known, naming the file.
    void OnLoaded() override;
    // Returns the messages of the check (also used by OnLoaded).
    std::vector<std::string> Check() const;

    const Parameter* FindParameter(std::string_view name) const;
    // A state by its short name or by "Layer.State"; -1 when there is none.
    int FindState(int layer, std::string_view name) const;
};

} // namespace pw
