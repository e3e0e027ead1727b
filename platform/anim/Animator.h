#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/anim/StateHook.h"
#include "platform/core/Component.h"
#include "platform/core/World.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace pw {

// Plays an animator controller on its object: keeps the parameter values and each layer's
// current state, takes transitions whose conditions hold and writes the current clips into the
// objects below. It runs at the animate moment of the frame (after the late hooks), with game
// time. Transitions are immediate (no cross-fade). The default states are entered on the first
// animate moment, so hooks on the same object are in place by then.
class Animator : public Component {
    PW_TYPE(Animator)
public:
    AssetRef<AnimatorController> Controller;
    // Playback rate of every layer; default 1.
    float Speed = 1.0f;

    using StateListener = std::function<void(Animator&, const AnimatorStateInfo&)>;

    static void Describe(TypeBuilder<Animator>& t);

    bool HasParameter(const std::string& name) const;
    // Setting a parameter the controller does not have (or of another type) warns once per name
    // and does nothing.
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    // A trigger stays set until a transition uses it (or ResetTrigger).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;

    // Enters the state (short name or "Layer.State") at once in the first layer that has it.
    void Play(const std::string& state);
    int LayerCount() const;
    AnimatorStateInfo CurrentState(int layer = 0) const;
    bool IsInState(std::string_view name, int layer = 0) const { return CurrentState(layer).IsName(name); }

    // Called on every state entered, in any layer, after the state's hooks; in the order added.
    int AddStateListener(StateListener listener);
    void RemoveStateListener(int id);

    // One animate step of dt seconds (the frame calls this).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        float Number = 0.0f; // floats and integers
        bool Flag = false;   // bools and triggers
    };
    struct LayerState {
        int State = -1;
        float Time = 0.0f;
    };

    const AnimatorController* Ready();
    ParameterValue* Parameter(const std::string& name, AnimatorParameterType type, bool reportMissing);
    const ParameterValue* Parameter(const std::string& name) const;
    bool Holds(const AnimatorController::Transition& tr, const LayerState& layer,
               const AnimatorController::State& state) const;
    void Enter(int layer, int state);

    const AnimatorController* _built = nullptr;
    std::vector<ParameterValue> _parameters;
    std::vector<LayerState> _layers;
    std::vector<std::pair<int, StateListener>> _listeners;
    int _nextListener = 1;
    std::set<std::string> _reported;
};

// Runs the enabled animators at the animate moment of the frame, in the order they were enabled.
class AnimationService : public Service {
public:
    static constexpr int ServicePriority = 400;

    explicit AnimationService(World& world) : _world(world) {}
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void OnAnimate() override;

private:
    World& _world;
    std::vector<Ref<Animator>> _animators;
};

} // namespace pw
