#pragma once

#include "platform/comic/StepSequencer.h"
#include "platform/core/Component.h"

namespace pw::game {

// Shows the "tap to turn the page" hint on its object only while a tap would move the story on:
// the player's navigation is unlocked and the story is not at its last step. It fades the
// CanvasGroup on its object in and out, late in each frame.
class PageTurnHint : public Component {
    PW_TYPE(PageTurnHint)
public:
    // The story it watches; none: the step sequencer of its scene.
    Ref<StepSequencer> Sequencer;
    // Seconds of a whole fade in or out; 0 switches at once. Default 0.25.
    float FadeSeconds = 0.25f;

    static void Describe(TypeBuilder<PageTurnHint>& t);

    // Whether a tap would move the story on now.
    bool TapMovesOn() const;

    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    void Fade(bool instantly);

    bool _reportedNoGroup = false;
};

} // namespace pw::game
