/*
 * The table comes from the virtual Rows(), and entering either a row's State or its LoopState
 * draws a fresh value for its Parameter.
 */
#include "game/effects/BlinkingOffset.h"

#include "platform/anim/Animator.h"
#include "platform/core/Random.h"

namespace pw::game {

PW_COMPONENT(BlinkingOffset, Component)

void BlinkingOffset::OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
    for (const Row& row : Rows()) {
        if (state.IsName(row.State) || state.IsName(row.LoopState)) {
            animator.SetFloat(row.Parameter, Random::Range(0.0f, row.Maximum));
        }
    }
}

} // namespace pw::game
