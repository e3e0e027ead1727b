/*
 * Looks up parameters and states by name and checks that the names used inside a controller lead
 * somewhere. OnLoaded logs what Check finds, and Check relies on the same FindState and
 * FindParameter that Animator uses at run time, so both agree on what counts as known.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/core/Log.h"

namespace pw {

PW_ASSET(AnimatorController, Asset)

void AnimatorController::Describe(TypeBuilder<AnimatorController>& t) {
    t.Field("Parameters", &AnimatorController::Parameters);
    t.Field("Layers", &AnimatorController::Layers);
}

// The pointer aims into Parameters itself, not at a copy; Animator subtracts the vector's start
// from it to get an index.
const AnimatorController::Parameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const Parameter& p : Parameters) {
        if (p.Name == name) {
            return &p;
        }
    }
    return nullptr;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(Layers.size())) {
        return -1;
    }
    const Layer& l = Layers[static_cast<std::size_t>(layer)];
    for (std::size_t i = 0; i < l.States.size(); ++i) {
        const std::string& s = l.States[i].Name;
        // For layer "Base" and state "Idle", "Base.Idle" matches: 9 characters are 4 + 1 + 4, with
        // the dot at index 4. The length test comes first and keeps that index in range.
        if (name == s || (name.size() == l.Name.size() + 1 + s.size() && name.starts_with(l.Name) &&
                          name[l.Name.size()] == '.' && name.ends_with(s))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<std::string> AnimatorController::Check() const {
    std::vector<std::string> problems;
    for (std::size_t li = 0; li < Layers.size(); ++li) {
        const Layer& layer = Layers[li];
        const std::string where = "layer '" + layer.Name + "': ";
        if (layer.States.empty()) {
            problems.push_back(where + "has no states");
            // With no states every name lookup in this layer would fail, so one message is enough.
            continue;
        }
        if (!layer.DefaultState.empty() && FindState(static_cast<int>(li), layer.DefaultState) < 0) {
            problems.push_back(where + "unknown default state '" + layer.DefaultState + "'");
        }
        for (const State& state : layer.States) {
            if (!state.CycleOffset.empty() && FindParameter(state.CycleOffset) == nullptr) {
                problems.push_back(where + "state '" + state.Name +
                                   "': cycle offset from unknown parameter '" + state.CycleOffset + "'");
            }
        }
        for (const Transition& tr : layer.Transitions) {
            if (!tr.From.empty() && FindState(static_cast<int>(li), tr.From) < 0) {
                problems.push_back(where + "transition from unknown state '" + tr.From + "'");
            }
            if (FindState(static_cast<int>(li), tr.To) < 0) {
                problems.push_back(where + "transition to unknown state '" + tr.To + "'");
            }
            for (const Condition& c : tr.Conditions) {
                if (FindParameter(c.Parameter) == nullptr) {
                    problems.push_back(where + "condition on unknown parameter '" + c.Parameter + "'");
                }
            }
        }
    }
    return problems;
}

void AnimatorController::OnLoaded() {
    // Problems are logged and the controller stays in use: Animator starts an unknown default at
    // the first state and passes over transitions with unknown states or parameters.
    for (const std::string& problem : Check()) {
        Log::Error(Path() + ": " + problem);
    }
}

} // namespace pw
