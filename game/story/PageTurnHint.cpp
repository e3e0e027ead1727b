/*
 * Fades a hint towards shown or hidden according to whether a tap would advance the story. The
 * goal is worked out anew in every late frame, so a change of step or lock can turn a fade round
 * midway. The first frame jumps straight to the goal.
 */
#include "game/story/PageTurnHint.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace pw::game {

PW_COMPONENT(PageTurnHint, Component)

void PageTurnHint::Describe(TypeBuilder<PageTurnHint>& t) {
    t.Field("Sequencer", &PageTurnHint::Sequencer).Field("FadeSeconds", &PageTurnHint::FadeSeconds);
}

bool PageTurnHint::TapMovesOn() const {
    StepSequencer* sequencer = Sequencer.Get();
    if (sequencer == nullptr) {
        sequencer = StepSequencer::Find(&GetObject());
    }
    // With a last step of 10, the hint can show at target step 9 but not at 10.
    return sequencer != nullptr && !sequencer->NavigationDisabled &&
           sequencer->TargetStep < sequencer->LastStep();
}

void PageTurnHint::OnFirstFrame() {
    Fade(true);
}

void PageTurnHint::OnLateFrame() {
    Fade(false);
}

void PageTurnHint::Fade(bool instantly) {
    auto* group = GetObject().Get<CanvasGroup>();
    if (group == nullptr) {
        if (!_reportedNoGroup) {
            _reportedNoGroup = true;
            Log::Error("PageTurnHint on '" + GetObject().Path() + "': no CanvasGroup to fade");
        }
        return;
    }
    float goal = TapMovesOn() ? 1.0f : 0.0f;
    float dt = static_cast<float>(GetWorld().GetTime().DeltaTime);
    // This also keeps a zero FadeSeconds away from the division below.
    if (instantly || FadeSeconds <= 0.0f) {
        group->SetAlpha(goal);
        return;
    }
    float step = dt / FadeSeconds;
    float alpha = group->GetAlpha();
    // With FadeSeconds 0.25 and a frame of 0.05 s, step is 0.2, so a full fade takes about five
    // frames. The min and max stop alpha from passing the goal.
    group->SetAlpha(goal > alpha ? std::min(goal, alpha + step) : std::max(goal, alpha - step));
}

} // namespace pw::game
