#pragma once

#include <string>
#include <string_view>

namespace pw {

class Animator;

// The state an animator's layer is in.
struct AnimatorStateInfo {
    int Layer = 0;
    std::string LayerName;
    std::string Name;     // the state's short name
    std::string FullPath; // "Layer.State"
    float Time = 0.0f;    // seconds in the state (after the state's speed)
    // Whether name is the state's full path or its short name.
    bool IsName(std::string_view name) const { return !Name.empty() && (name == Name || name == FullPath); }
};

// Game code told when an animator enters a state. A component on the animator's object that
// implements this is called for the states (or layers) whose Hooks list names its type.
class StateHook {
public:
    virtual ~StateHook() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) = 0;
};

} // namespace pw
