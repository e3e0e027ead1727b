/*
 * Schedules a pattern of pitched plays of one sample over a pool of AudioSources. The first frame
 * fills the pool; the space key or a call to PlaySequence then walks the triggers and gives each
 * an idle source and a start time on the audio clock.
 */
#include "game/audio/SampleSequencer.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/sound/SoundEngine.h"

#include <cmath>

namespace pw::game {

PW_COMPONENT(SampleSequencer, Component)

void SampleSequencer::Describe(TypeBuilder<SampleSequencer>& t) {
    t.Field("sample", &SampleSequencer::sample)
        .Field("bufferSize", &SampleSequencer::bufferSize)
        .Field("sources", &SampleSequencer::sources)
        .Field("sequence", &SampleSequencer::sequence);
    t.Method("PlaySequence", &SampleSequencer::PlaySequence);
}

void SampleSequencer::OnFirstFrame() {
    // A negative size is only reported; the loop below then adds nothing.
    if (bufferSize < 0) {
        Log::Error("SampleSequencer on '" + GetObject().Path() + "': bufferSize must be 0 or more, got " +
                   std::to_string(bufferSize));
    }
    for (int i = 0; i < bufferSize; ++i) {
        GetObject().Add<AudioSource>()->PlayOnCreate = false;
    }
    // The pool is rebuilt from the object, so sources it already had join the added ones and
    // entries set beforehand are dropped.
    sources.clear();
    for (AudioSource* source : GetObject().GetAll<AudioSource>()) {
        sources.emplace_back(source);
    }
}

void SampleSequencer::OnFrame() {
    const Input* input = GetWorld().Find<Input>();
    if (input != nullptr && input->KeyDown("Space")) {
        PlaySequence();
    }
}

void SampleSequencer::PlaySequence() {
    // One clock reading serves the whole sequence, so the triggers keep their spacing however long
    // the loop takes.
    const double now = GetWorld().Get<SoundEngine>().AudioTime();
    // A trigger with freeTiming 0.25 and transpose 12 starts a quarter of a second after now at a
    // pitch of about 2.
    for (const SampleTrigger& trigger : sequence) {
        AudioSource* free = nullptr;
        for (const Ref<AudioSource>& source : sources) {
            if (source && !source->IsPlaying()) {
                free = source.Get();
                break;
            }
        }
        if (free == nullptr) {
            continue;
        }
        free->Clip = sample;
        // The pitch goes first so that the sound never starts at the old one.
        free->Pitch = std::pow(_transParam, trigger.transpose);
        free->PlayAt(now + trigger.freeTiming);
    }
}

} // namespace pw::game
