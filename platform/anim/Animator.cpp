/*
 * Steps a clip state machine once per animate moment. AnimationService calls Advance, which goes
 * through the layers in order, moves their clocks, takes at most one transition per layer and
 * samples the current clip. Ready ties _parameters and _layers, which match the controller's lists
 * index by index, to the controller they were built from. Play, default states and transitions all
 * go through Enter, whose hooks and listeners can call back into the animator, so layer state is
 * read again after them.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace pw {

PW_COMPONENT(Animator, Component)

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("Controller", &Animator::Controller);
    t.Field("Speed", &Animator::Speed);
    t.Method("SetBool", &Animator::SetBool);
    t.Method("SetFloat", &Animator::SetFloat);
    t.Method("SetInteger", &Animator::SetInteger);
    t.Method("SetTrigger", &Animator::SetTrigger);
    t.Method("ResetTrigger", &Animator::ResetTrigger);
    t.Method("Play", &Animator::Play);
}

namespace {
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "Float";
    case AnimatorParameterType::Int:
        return "Int";
    case AnimatorParameterType::Bool:
        return "Bool";
    case AnimatorParameterType::Trigger:
        return "Trigger";
    }
    return "?";
}
} // namespace

// The runtime state is rebuilt when the controller is first used or replaced.
const AnimatorController* Animator::Ready() {
    const AnimatorController* c = Controller.Get();
    // Compares the asset's address, not its contents. A change drops parameter values, layer
    // states and clocks together, so the lists keep matching the controller.
    if (c != _built) {
        _built = c;
        _parameters.clear();
        _layers.clear();
        if (c != nullptr) {
            for (const auto& p : c->Parameters) {
                // Both forms are filled from the one Default, whatever the type: 2.5 gives Number
                // 2.5 and Flag true.
                _parameters.push_back(ParameterValue{p.Default, p.Default != 0.0f});
            }
            // New layers have State -1, meaning not entered; Advance enters the default state when
            // it meets that.
            _layers.resize(c->Layers.size());
        }
    }
    return c;
}

bool Animator::HasParameter(const std::string& name) const {
    return Controller && Controller->FindParameter(name) != nullptr;
}

// Lookup for the setters. It goes through Ready, so a value set before the first Advance is kept.
// The pointer aims into _parameters and holds only until the next rebuild.
Animator::ParameterValue* Animator::Parameter(const std::string& name, AnimatorParameterType type,
                                              bool reportMissing) {
    const AnimatorController* c = Ready();
    const std::string where = "Animator on '" + GetObject().Name() + "': ";
    if (c == nullptr) {
        if (reportMissing && _reported.insert("").second) {
            Log::Warning(where + "no controller");
        }
        return nullptr;
    }
    for (std::size_t i = 0; i < c->Parameters.size(); ++i) {
        const auto& p = c->Parameters[i];
        if (p.Name != name) {
            continue;
        }
        bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        bool pNumeric = p.Type == AnimatorParameterType::Float || p.Type == AnimatorParameterType::Int;
        // A Float request also accepts an Int parameter, which is why SetFloat has to truncate; an
        // Int request on a Float parameter is refused.
        bool compatible = p.Type == type || (numeric && pNumeric && type == AnimatorParameterType::Float);
        if (!compatible) {
            if (reportMissing && _reported.insert(name).second) {
                Log::Warning(where + "parameter '" + name + "' is a " + TypeName(p.Type) + ", not a " +
                             TypeName(type));
            }
            return nullptr;
        }
        return &_parameters[i];
    }
    if (reportMissing && _reported.insert(name).second) {
        Log::Warning(where + "no parameter '" + name + "'");
    }
    return nullptr;
}

// Lookup for the getters and Holds. Being const it cannot rebuild, so it returns null when the
// runtime state was not built from the present controller.
const Animator::ParameterValue* Animator::Parameter(const std::string& name) const {
    const AnimatorController* c = Controller.Get();
    if (c == nullptr || c != _built) {
        return nullptr;
    }
    for (std::size_t i = 0; i < c->Parameters.size(); ++i) {
        if (c->Parameters[i].Name == name) {
            return &_parameters[i];
        }
    }
    return nullptr;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (ParameterValue* p = Parameter(name, AnimatorParameterType::Bool, true)) {
        p->Flag = value;
    }
}

void Animator::SetFloat(const std::string& name, float value) {
    if (ParameterValue* p = Parameter(name, AnimatorParameterType::Float, true)) {
        const auto* info = Controller->FindParameter(name);
        // Int parameters drop the fraction, 2.7 becoming 2 and -2.7 becoming -2, so Equals
        // conditions can match whole numbers.
        p->Number = info->Type == AnimatorParameterType::Int ? std::trunc(value) : value;
    }
}

void Animator::SetInteger(const std::string& name, int value) {
    if (ParameterValue* p = Parameter(name, AnimatorParameterType::Int, true)) {
        p->Number = static_cast<float>(value);
    }
}

void Animator::SetTrigger(const std::string& name) {
    if (ParameterValue* p = Parameter(name, AnimatorParameterType::Trigger, true)) {
        p->Flag = true;
    }
}

void Animator::ResetTrigger(const std::string& name) {
    if (ParameterValue* p = Parameter(name, AnimatorParameterType::Trigger, true)) {
        p->Flag = false;
    }
}

bool Animator::GetBool(const std::string& name) const {
    if (const ParameterValue* p = Parameter(name)) {
        return p->Flag;
    }
    // Not played yet: the controller's starting value.
    const auto* info = Controller ? Controller->FindParameter(name) : nullptr;
    return info != nullptr && info->Default != 0.0f;
}

float Animator::GetFloat(const std::string& name) const {
    if (const ParameterValue* p = Parameter(name)) {
        return p->Number;
    }
    const auto* info = Controller ? Controller->FindParameter(name) : nullptr;
    return info != nullptr ? info->Default : 0.0f;
}

int Animator::GetInteger(const std::string& name) const {
    return static_cast<int>(GetFloat(name));
}

// Searches from layer 0, so a short name found in two layers goes to the lower one. A state
// already playing is entered again from the start.
void Animator::Play(const std::string& state) {
    const AnimatorController* c = Ready();
    if (c != nullptr) {
        for (int layer = 0; layer < static_cast<int>(c->Layers.size()); ++layer) {
            int s = c->FindState(layer, state);
            if (s >= 0) {
                Enter(layer, s);
                return;
            }
        }
    }
    Log::Warning("Animator on '" + GetObject().Name() + "': no state '" + state + "'");
}

int Animator::LayerCount() const {
    return Controller ? static_cast<int>(Controller->Layers.size()) : 0;
}

AnimatorStateInfo Animator::CurrentState(int layer) const {
    AnimatorStateInfo info;
    const AnimatorController* c = Controller.Get();
    if (c == nullptr || c != _built || layer < 0 || layer >= static_cast<int>(_layers.size())) {
        return info;
    }
    const auto& l = c->Layers[static_cast<std::size_t>(layer)];
    info.Layer = layer;
    info.LayerName = l.Name;
    int s = _layers[static_cast<std::size_t>(layer)].State;
    if (s >= 0) {
        info.Name = l.States[static_cast<std::size_t>(s)].Name;
        info.FullPath = l.Name + "." + info.Name;
        info.Time = _layers[static_cast<std::size_t>(layer)].Time;
    }
    return info;
}

int Animator::AddStateListener(StateListener listener) {
    int id = _nextListener++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void Animator::RemoveStateListener(int id) {
    std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
}

void Animator::Enter(int layer, int state) {
    const AnimatorController* c = Ready();
    if (c == nullptr) {
        return;
    }
    LayerState& ls = _layers[static_cast<std::size_t>(layer)];
    // State and clock are set before any callback, so a hook that asks CurrentState sees the new
    // state at time 0.
    ls.State = state;
    ls.Time = 0.0f;
    const auto& l = c->Layers[static_cast<std::size_t>(layer)];
    const auto& s = l.States[static_cast<std::size_t>(state)];
    AnimatorStateInfo info = CurrentState(layer);
    // Hooks and listeners may change parameters, play other states or remove themselves.
    std::vector<std::string> hookNames = l.Hooks;
    hookNames.insert(hookNames.end(), s.Hooks.begin(), s.Hooks.end());
    for (const std::string& hookName : hookNames) {
        for (StateHook* hook : GetObject().GetAll<StateHook>()) {
            auto* reflected = dynamic_cast<Reflected*>(hook);
            if (reflected != nullptr && reflected->GetType().Name == hookName) {
                hook->OnStateEnter(*this, info);
            }
        }
    }
    // Iterates over a copy, so a callback can add or remove listeners without disturbing this
    // loop.
    auto listeners = _listeners;
    for (auto& [id, listener] : listeners) {
        listener(*this, info);
    }
    // If a callback moved the layer to another state, that nested Enter has already set the clock,
    // and this offset must not overwrite it. A negative offset counts as 0.
    if (!s.CycleOffset.empty() && _layers[static_cast<std::size_t>(layer)].State == state) {
        _layers[static_cast<std::size_t>(layer)].Time = std::max(0.0f, GetFloat(s.CycleOffset));
    }
}

bool Animator::Holds(const AnimatorController::Transition& tr, const LayerState& layer,
                     const AnimatorController::State& state) const {
    if (tr.HasExitTime) {
        float length = state.Clip ? state.Clip->Length : 1.0f;
        // Layer time is not wrapped, so a looping clip keeps counting: with a 2 s clip and
        // ExitTime 1.5 the test passes from 3 s on. Without a clip the length counts as 1 s.
        if (layer.Time / length < tr.ExitTime) {
            return false;
        }
    }
    // An empty list passes, so a transition with neither conditions nor exit time is taken as soon
    // as it is tested. An unknown parameter fails it.
    for (const auto& cond : tr.Conditions) {
        const ParameterValue* p = Parameter(cond.Parameter);
        if (p == nullptr) {
            return false;
        }
        bool ok = false;
        switch (cond.Mode) {
        case ConditionMode::If:
            ok = p->Flag;
            break;
        case ConditionMode::IfNot:
            ok = !p->Flag;
            break;
        case ConditionMode::Greater:
            ok = p->Number > cond.Threshold;
            break;
        case ConditionMode::Less:
            ok = p->Number < cond.Threshold;
            break;
        case ConditionMode::Equals:
            ok = p->Number == cond.Threshold;
            break;
        case ConditionMode::NotEqual:
            ok = p->Number != cond.Threshold;
            break;
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

void Animator::Advance(float dt) {
    // Kept alive for this step even if a hook replaces the controller.
    std::shared_ptr<AnimatorController> keep = Controller.Shared();
    const AnimatorController* c = Ready();
    if (c == nullptr) {
        return;
    }
    for (int li = 0; li < static_cast<int>(c->Layers.size()); ++li) {
        const auto& layer = c->Layers[static_cast<std::size_t>(li)];
        if (layer.States.empty()) {
            continue;
        }
        if (_layers[static_cast<std::size_t>(li)].State < 0) {
            // FindState gives -1 for an unknown name, which max turns into 0, the first state.
            // This step adds no time and tests no transitions.
            int start = layer.DefaultState.empty() ? 0 : std::max(0, c->FindState(li, layer.DefaultState));
            Enter(li, start);
        } else {
            LayerState& ls = _layers[static_cast<std::size_t>(li)];
            const auto& state = layer.States[static_cast<std::size_t>(ls.State)];
            ls.Time += dt * Speed * state.Speed;
            // Transitions from any state first, then the current state's own; one per frame.
            const AnimatorController::Transition* taken = nullptr;
            for (int pass = 0; pass < 2 && taken == nullptr; ++pass) {
                for (const auto& tr : layer.Transitions) {
                    bool fromAny = tr.From.empty();
                    // Pass 0 keeps transitions with an empty From, pass 1 those from the current
                    // state; within a pass the first in list order wins.
                    if (pass == 0 ? !fromAny : (fromAny || c->FindState(li, tr.From) != ls.State)) {
                        continue;
                    }
                    int to = c->FindState(li, tr.To);
                    // Without the test for the current state, a from-any transition whose
                    // condition stays true would restart its state every step. A named From may
                    // lead back to itself.
                    if (to < 0 || (fromAny && to == ls.State) || !Holds(tr, ls, state)) {
                        continue;
                    }
                    taken = &tr;
                    break;
                }
            }
            if (taken != nullptr) {
                // Triggers are cleared before Enter, so one set again by a hook stays for a later
                // transition. Layers further on in this step no longer see the cleared ones.
                for (const auto& cond : taken->Conditions) {
                    if (const auto* p = c->FindParameter(cond.Parameter);
                        p && p->Type == AnimatorParameterType::Trigger) {
                        // FindParameter points into the Parameters vector, so the distance from
                        // its start is also the index into _parameters.
                        _parameters[static_cast<std::size_t>(p - c->Parameters.data())].Flag = false;
                    }
                }
                Enter(li, c->FindState(li, taken->To));
            }
        }
        // Hooks may have replaced the controller or removed layers.
        if (Controller.Get() != c || li >= static_cast<int>(_layers.size())) {
            // The layer index no longer fits the animator's state; a new controller gets its turn
            // on the next Advance.
            return;
        }
        const LayerState& ls = _layers[static_cast<std::size_t>(li)];
        if (ls.State >= 0) {
            const auto& state = layer.States[static_cast<std::size_t>(ls.State)];
            if (state.Clip) {
                // Later layers write over earlier ones where their clips key the same property.
                state.Clip->Sample(GetObject(), ls.Time);
            }
        }
    }
}

// Enabling only registers the animator. Its layer states are not reset, so after a disable it goes
// on from where it stopped.
void Animator::OnEnable() {
    GetWorld().Get<AnimationService>().Add(*this);
}

void Animator::OnDisable() {
    if (auto* service = GetWorld().Find<AnimationService>()) {
        service->Remove(*this);
    }
}

void AnimationService::Add(Animator& animator) {
    for (const auto& a : _animators) {
        if (a.Get() == &animator) {
            return;
        }
    }
    _animators.emplace_back(&animator);
}

void AnimationService::Remove(Animator& animator) {
    // Also sweeps out references whose animator is gone.
    std::erase_if(_animators,
                  [&](const Ref<Animator>& a) { return a.Get() == nullptr || a.Get() == &animator; });
}

void AnimationService::OnAnimate() {
    const float dt = static_cast<float>(_world.GetTime().DeltaTime);
    // Works on a copy, since hooks run by Advance may enable or disable animators. One added
    // meanwhile waits for the next frame; one disabled meanwhile is skipped below.
    std::vector<Ref<Animator>> animators = _animators;
    for (const auto& r : animators) {
        if (Animator* a = r.Get(); a != nullptr && a->IsActiveAndEnabled()) {
            a->Advance(dt);
        }
    }
}

} // namespace pw
