#pragma once

#include "support/TestWorld.h"

#include "game/audio/AudioManager.h"
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioMixer.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/SoundEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pw::game::test {

// A mono clip holding one value throughout, so the mix shows exactly when it sounds.
inline std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds = 2.0, float value = 0.1f) {
    auto frames = static_cast<std::size_t>(seconds * SoundEngine::DefaultSampleRate);
    return AudioClip::FromSamples(name, SoundEngine::DefaultSampleRate, 1, std::vector<float>(frames, value));
}

// The game's mixer layout: every group at 0 dB under "Master", with the parameters the audio
// components use, plus "musicLowPass" (cutoff of "Music") and "lfoVolume" (volume of "Music").
inline std::shared_ptr<AudioMixer> GameMixer() {
    AudioMixer::GroupSetting master;
    master.Name = "Master";
    std::vector<AudioMixer::Parameter> parameters;
    auto group = [&](const std::string& name) {
        AudioMixer::GroupSetting g;
        g.Name = name;
        master.Children.push_back(g);
    };
    for (const char* name : {"Panels", "Bubbles", "Music"}) {
        group(name);
    }
    for (int i = 1; i <= 4; ++i) {
        group("Sync " + std::to_string(i));
        parameters.push_back(
            {"sync" + std::to_string(i) + "vol", "Sync " + std::to_string(i), MixerParameterKind::Volume});
    }
    for (int i = 1; i <= 5; ++i) {
        group("Ambience " + std::to_string(i));
        parameters.push_back({"ambience" + std::to_string(i) + "vol", "Ambience " + std::to_string(i),
                              MixerParameterKind::Volume});
    }
    parameters.push_back({"ambience1verbroom", "Ambience 1", MixerParameterKind::ReverbRoom});
    parameters.push_back({"ambience2verbroom", "Ambience 2", MixerParameterKind::ReverbRoom});
    parameters.push_back({"musicLowPass", "Music", MixerParameterKind::LowPassCutoff});
    parameters.push_back({"lfoVolume", "Music", MixerParameterKind::Volume});
    return AudioMixer::Make({master}, parameters);
}

// A test world with the audio manager on "Audio" (its first frame already run) and the null
// sound device keeping what it mixes.
struct AudioRig {
    pw::test::TestWorld T;
    SoundEngine& Engine;
    std::shared_ptr<AudioMixer> Mixer = GameMixer();
    AudioManager* Manager = nullptr;

    // setup runs on the manager before it is created.
    explicit AudioRig(const std::function<void(AudioManager&)>& setup = {})
        : Engine(T.TheWorld.Get<SoundEngine>()) {
        Engine.SetCapture(true);
        Manager = MakeManager("Audio", setup);
        T.Step(1);
    }

    AudioManager* MakeManager(const std::string& name, const std::function<void(AudioManager&)>& setup = {}) {
        Object* o = T.Make(name);
        o->SetActive(false);
        auto* m = o->Add<AudioManager>();
        m->mixer = Mixer;
        if (setup) {
            setup(*m);
        }
        o->SetActive(true);
        return m;
    }

    StepSequencer* Sequencer(int steps) {
        auto* s = T.Make("Strip")->Add<StepSequencer>();
        s->Steps.resize(static_cast<std::size_t>(steps));
        return s;
    }

    AudioMixerGroup Group(const std::string& name) const { return Mixer->FindGroup(name); }

    // Effect sources of the manager that are playing a clip of that name (any clip when empty).
    std::vector<AudioSource*> PlayingSfx(const std::string& clip = {}) const {
        return Playing(Manager->SfxBuffer(), clip);
    }
    std::vector<AudioSource*> PlayingMusic(const std::string& clip = {}) const {
        return Playing(Manager->MusicBuffer(), clip);
    }
    static std::vector<AudioSource*> Playing(const std::vector<Ref<AudioSource>>& pool,
                                             const std::string& clip) {
        std::vector<AudioSource*> out;
        for (const Ref<AudioSource>& s : pool) {
            if (s && s->IsPlaying() && (clip.empty() || s->HoldsClipNamed(clip))) {
                out.push_back(s.Get());
            }
        }
        return out;
    }

    // The mixed sample of a channel (0 left, 1 right) at an audio-clock frame.
    float At(std::int64_t frame, int channel = 0) const {
        std::int64_t i = frame - Engine.CaptureStart();
        const std::vector<float>& c = Engine.Captured();
        if (i < 0 || 2 * i + channel >= static_cast<std::int64_t>(c.size())) {
            ADD_FAILURE() << "frame " << frame << " was not mixed";
            return 0.0f;
        }
        return c[static_cast<std::size_t>(2 * i + channel)];
    }
    // The last mixed sample of a channel.
    float Last(int channel = 0) const { return At(Engine.MixedFrames() - 1, channel); }
    // The first frame at or after from whose left sample is not zero; -1 when none.
    std::int64_t FirstSounding(std::int64_t from) const {
        for (std::int64_t f = from; f < Engine.MixedFrames(); ++f) {
            if (At(f) != 0.0f) {
                return f;
            }
        }
        return -1;
    }
    static std::int64_t FrameAt(double seconds) {
        return std::llround(seconds * SoundEngine::DefaultSampleRate);
    }
};

} // namespace pw::game::test
