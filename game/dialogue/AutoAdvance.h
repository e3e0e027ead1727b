#pragma once

#include "platform/comic/StepSequencer.h"
#include "platform/core/Component.h"

namespace pw::game {

// Moves the story on by itself while the player's "AutoAdvance" preference is on: once the
// player could move on (navigation unlocked, not at the last step, the view at rest) and every
// bubble on screen has finished typing, it waits a reading time of BaseSeconds plus
// SecondsPerCharacter for each character shown, then steps forward. A step that waits for the
// player's action keeps navigation locked, so it never moves on by itself. Checked every frame.
class AutoAdvance : public Component {
    PW_TYPE(AutoAdvance)
public:
    // The story it moves; none: the first step sequencer of the loaded scenes.
    Ref<StepSequencer> Sequencer;
    // Seconds of the reading time without text; default 1.5.
    float BaseSeconds = 1.5f;
    // Seconds of reading time per character shown; default 0.05.
    float SecondsPerCharacter = 0.05f;

    static void Describe(TypeBuilder<AutoAdvance>& t);

    // The reading time of what is on screen now, or a negative value while a bubble still types.
    float ReadingTime() const;

    void OnFrame() override;

private:
    float _waited = 0.0f;
    int _step = -1;
};

} // namespace pw::game
