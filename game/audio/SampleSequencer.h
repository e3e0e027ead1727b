#pragma once

#include "game/audio/SampleTrigger.h"
#include "platform/core/Component.h"
#include "platform/sound/AudioSource.h"

#include <vector>

namespace pw::game {

// Plays one sample at a list of start offsets and pitches, placed exactly on the audio clock.
// PlaySequence is wired by designers; the space bar also plays it.
class SampleSequencer : public Component {
    PW_TYPE(SampleSequencer)
public:
    AssetRef<AudioClip> sample;
    // Sound sources added to the object on the first frame; default 0.
    int bufferSize = 0;
    // Every sound source of the object, taken on the first frame.
    std::vector<Ref<AudioSource>> sources;
    // The plays of one sequence; default none.
    std::vector<SampleTrigger> sequence;

    static void Describe(TypeBuilder<SampleSequencer>& t);

    // For each trigger in order: the first idle source plays the sample at the trigger's offset
    // from now and pitch 1.05946^transpose. A trigger that finds no idle source is skipped.
    void PlaySequence();

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // The pitch ratio of one semitone.
    float _transParam = 1.05946f;
};

} // namespace pw::game
