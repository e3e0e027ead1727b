/*
 * Loops several music layers in step on sources it adds to its own object, and remixes them as the
 * story moves. The first frame builds the sources and finds the mixer. After that the step
 * follower calls StepTaken, which hands each matching event to LayerAction, and that starts or
 * stops the layers, sets their volumes and writes the low-pass cutoff.
 */
#include "game/audio/AudioLayeredMusic.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sound/SoundEngine.h"

#include <algorithm>

namespace pw::game {

PW_COMPONENT(AudioLayeredMusic, Component)

namespace {
// The lead leaves time to schedule every layer before the common start moment arrives.
constexpr double StartAhead = 0.1;
constexpr float OpenCutoff = 22000.0f;
} // namespace

AudioLayeredMusic::AudioLayeredMusic()
    : _steps([this](int oldStep, int newStep) { StepTaken(oldStep, newStep); }) {}

void AudioLayeredMusic::Describe(TypeBuilder<AudioLayeredMusic>& t) {
    t.Field("layers", &AudioLayeredMusic::layers)
        .Field("sources", &AudioLayeredMusic::sources)
        .Field("group", &AudioLayeredMusic::group)
        .Field("lowPassRef", &AudioLayeredMusic::lowPassRef)
        .Field("layerEvents", &AudioLayeredMusic::layerEvents);
    t.Method("PlaySynced", &AudioLayeredMusic::PlaySynced)
        .Method("Stop", &AudioLayeredMusic::Stop)
        .Method("StepTaken", &AudioLayeredMusic::StepTaken)
        .Method("LayerAction", &AudioLayeredMusic::LayerAction);
}

void AudioLayeredMusic::OnEnable() {
    _steps.Refresh(GetWorld(), GetObject().GetScene());
}

void AudioLayeredMusic::OnDisable() {
    _steps.Clear();
}

void AudioLayeredMusic::OnFrame() {
    // The scene's sequencer may be made after this component.
    if (!_steps.IsFollowing()) {
        _steps.Refresh(GetWorld(), GetObject().GetScene());
    }
}

void AudioLayeredMusic::OnFirstFrame() {
    // Replaces any list already there, so that layers, sources and an event's layerVolumes share
    // one index.
    sources.assign(layers.size(), Ref<AudioSource>());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        AudioSource* source = GetObject().Add<AudioSource>();
        source->PlayOnCreate = false;
        source->Loop = true;
        source->Clip = layers[i];
        source->OutputGroup = group;
        sources[i] = Ref<AudioSource>(source);
    }
    if (AudioSource* first = GetObject().Get<AudioSource>()) {
        _mixer = first->OutputGroup.SharedMixer();
    }
}

void AudioLayeredMusic::StepTaken(int /*oldStep*/, int newStep) {
    // By index: an action may change the list.
    for (std::size_t i = 0; i < layerEvents.size(); ++i) {
        if (layerEvents[i].triggerStep == newStep) {
            LayerAction(static_cast<int>(i));
        }
    }
}

void AudioLayeredMusic::LayerAction(int step) {
    if (step < 0 || step >= static_cast<int>(layerEvents.size())) {
        Log::Error("AudioLayeredMusic on '" + GetObject().Path() + "': layerEvents has no entry " +
                   std::to_string(step));
        return;
    }
    // A copy, so the event stays valid if something below changes layerEvents.
    const LayerEvent e = layerEvents[static_cast<std::size_t>(step)];
    if (e.play) {
        PlaySynced();
    }
    // Checked after play, so an event with both flags set ends stopped.
    if (e.stop) {
        Stop();
    }
    // Surplus volumes are ignored and layers without one keep theirs: 3 volumes for 4 sources set
    // 0 to 2 and leave source 3 alone.
    std::size_t count = std::min(e.layerVolumes.size(), sources.size());
    for (std::size_t j = 0; j < count; ++j) {
        if (sources[j]) {
            sources[j]->Volume = e.layerVolumes[j];
        }
    }
    if (_mixer && !lowPassRef.empty()) {
        // An event without a positive cutoff opens the filter instead of keeping the last value:
        // 800 writes 800, 0 writes 22000.
        _mixer->SetParameter(lowPassRef, e.LpfCutoff > 0.0f ? e.LpfCutoff : OpenCutoff);
    }
}

void AudioLayeredMusic::PlaySynced() {
    // Read once before the loop; reading the clock for each source could give the layers different
    // start times.
    const double start = GetWorld().Get<SoundEngine>().AudioTime() + StartAhead;
    for (const Ref<AudioSource>& source : sources) {
        if (source) {
            source->PlayAt(start);
        }
    }
}

void AudioLayeredMusic::Stop() {
    for (const Ref<AudioSource>& source : sources) {
        if (source) {
            source->Stop();
        }
    }
}

} // namespace pw::game
