#pragma once

#include "game/audio/LayerEvent.h"
#include "game/audio/StepNoticeFollower.h"
#include "platform/core/Component.h"
#include "platform/sound/AudioMixer.h"
#include "platform/sound/AudioSource.h"

#include <memory>
#include <string>
#include <vector>

namespace pw::game {

// Music in layers that loop in lockstep on sources of this object, with a mix that changes when
// the story's target step reaches a layer event's step (forwards or backwards). It listens to
// the step sequencer of its own scene while enabled.
class AudioLayeredMusic : public Component {
    PW_TYPE(AudioLayeredMusic)
public:
    // The layers, all looped and started together.
    std::vector<AssetRef<AudioClip>> layers;
    // One source per layer, made on the first frame.
    std::vector<Ref<AudioSource>> sources;
    // Output group of every layer; its mixer is the one whose parameters the events set.
    AudioMixerGroup group;
    // The exposed mixer parameter that holds the layers' low-pass cutoff; empty sets none.
    std::string lowPassRef;
    // What happens at which step; default none.
    std::vector<LayerEvent> layerEvents;

    AudioLayeredMusic();
    static void Describe(TypeBuilder<AudioLayeredMusic>& t);

    // Schedules every layer to start together 0.1 s after the audio clock's current time.
    void PlaySynced();
    void Stop();
    // The step-changed handler: runs, in list order, every event whose triggerStep is newStep.
    void StepTaken(int oldStep, int newStep);
    // Runs layerEvents[step]: play, stop, layer volumes (at once), low-pass cutoff.
    void LayerAction(int step);

    // The mixer found on the first frame (the output group's of the object's first source).
    AudioMixer* Mixer() const { return _mixer.get(); }

    void OnEnable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    std::shared_ptr<AudioMixer> _mixer;
    StepNoticeFollower _steps;
};

} // namespace pw::game
