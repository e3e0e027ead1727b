#pragma once

#include "platform/anim/StateHook.h"
#include "platform/core/Component.h"

#include <span>

namespace pw::game {

// Keeps the eye (blinking) loops of a group of figures out of step: when the animator enters one
// of the listed states, a float parameter gets a random time offset in 0 .. Maximum (both ends
// included). Each row is tested on its own, in order, so one entry may set several parameters.
// The concrete hooks (BlinkingOffsetClique, BlinkingOffsetPartyGroup, BlinkingOffsetToiletQueue,
// BlinkingOffsetWineEyes, LoopOffset) differ only in their table; list their type in a state's
// (or layer's) Hooks to use them.
class BlinkingOffset : public Component, public StateHook {
    PW_TYPE(BlinkingOffset)
public:
    struct Row {
        const char* State;     // a full path ("Layer.State") or a short name
        const char* LoopState; // the loop that follows it
        const char* Parameter;
        float Maximum;
    };

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;

protected:
    // The table of the concrete hook; the base has none.
    virtual std::span<const Row> Rows() const { return {}; }
};

} // namespace pw::game
