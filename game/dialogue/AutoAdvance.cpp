/*
 * Steps the story forward once the current step has rested for its reading time. Each frame,
 * OnFrame first checks the preference and the sequencer, then asks ReadingTime for the length of
 * the wait, and only then adds to the time waited.
 */
#include "game/dialogue/AutoAdvance.h"

#include "game/dialogue/DialogueBehaviour.h"
#include "game/settings/PlayerPreferences.h"
#include "platform/core/World.h"
#include "platform/ui/RichText.h"

#include <cmath>

namespace pw::game {

PW_COMPONENT(AutoAdvance, Component)

void AutoAdvance::Describe(TypeBuilder<AutoAdvance>& t) {
    t.Field("Sequencer", &AutoAdvance::Sequencer)
        .Field("BaseSeconds", &AutoAdvance::BaseSeconds)
        .Field("SecondsPerCharacter", &AutoAdvance::SecondsPerCharacter);
}

float AutoAdvance::ReadingTime() const {
    int characters = 0;
    for (DialogueBehaviour* bubble : GetWorld().FindAll<DialogueBehaviour>()) {
        const Object& o = bubble->GetObject();
        // A bubble shrunk to nothing by its exit, or not yet grown, still exists, so its scale
        // decides whether its text counts.
        if (o.LocalScale().x <= 0.01f) {
            continue; // not on screen
        }
        if (RichText* text = bubble->RichTextField()) {
            int total = text->CharacterCount();
            if (text->MaxVisibleCharacters < total) {
                return -1.0f;
            }
            characters += total;
        }
    }
    // With the defaults, two bubbles of 25 and 15 characters give 1.5 + 0.05 * 40 = 3.5 seconds.
    return BaseSeconds + SecondsPerCharacter * static_cast<float>(characters);
}

void AutoAdvance::OnFrame() {
    StepSequencer* sequencer = Sequencer.Get();
    if (sequencer == nullptr) {
        sequencer = StepSequencer::Find();
    }
    const bool on = PlayerPreference(GetWorld(), Preference::AutoAdvance) >= 0.5f;
    if (!on || sequencer == nullptr || sequencer->NavigationDisabled ||
        sequencer->TargetStep >= sequencer->LastStep() ||
        std::fabs(sequencer->DisplayedPosition() - static_cast<float>(sequencer->TargetStep)) > 1e-3f ||
        sequencer->TargetStep != _step) {
        // A new target step is recorded here on the first frame it is seen, so the wait for it
        // starts from zero on a later frame.
        _waited = 0.0f;
        _step = sequencer != nullptr ? sequencer->TargetStep : -1;
        return;
    }
    float reading = ReadingTime();
    if (reading < 0.0f) {
        _waited = 0.0f;
        return;
    }
    _waited += static_cast<float>(GetWorld().GetTime().DeltaTime);
    if (_waited >= reading) {
        _waited = 0.0f;
        sequencer->IncrementStep();
    }
}

} // namespace pw::game
