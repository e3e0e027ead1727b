#pragma once

#include "support/TestWorld.h"

#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioMixer.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/SoundEngine.h"
#include "platform/sound/VoiceMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace pw::test {

// The value a clip keeps for v: clips hold 16-bit samples.
inline float Kept(float v) {
    return static_cast<float>(sound::ClipData::FromFloat(v)) * sound::ClipData::Unit;
}

inline std::shared_ptr<AudioClip> ConstantClip(float value, int frames, int rate = 48000,
                                               const std::string& name = "constant") {
    return AudioClip::FromSamples(name, rate, 1, std::vector<float>(static_cast<std::size_t>(frames), value));
}

inline std::shared_ptr<AudioClip> SineClip(double hz, double seconds, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * 48000));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = amplitude *
               static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / 48000.0));
    }
    return AudioClip::FromSamples("sine", 48000, 1, std::move(s));
}

// A test world whose sound engine keeps everything it mixes; frames are counted from the
// engine's clock.
struct SoundRig {
    TestWorld T;
    SoundEngine& Engine;
    SoundRig() : Engine(T.TheWorld.Get<SoundEngine>()) { Engine.SetCapture(true); }

    AudioSource* Source(const std::shared_ptr<AudioClip>& clip, const std::string& name = "Speaker") {
        Object* o = T.Make(name);
        auto* s = o->Add<AudioSource>();
        s->PlayOnCreate = false;
        s->Clip = clip;
        return s;
    }
    // The sample of a channel (0 left, 1 right) at a clock frame.
    float At(std::int64_t frame, int channel = 0) const {
        std::int64_t i = frame - Engine.CaptureStart();
        const std::vector<float>& c = Engine.Captured();
        if (i < 0 || 2 * i + channel >= static_cast<std::int64_t>(c.size())) {
            ADD_FAILURE() << "frame " << frame << " was not captured";
            return 0.0f;
        }
        return c[static_cast<std::size_t>(2 * i + channel)];
    }
    std::int64_t Now() const { return Engine.MixedFrames(); }
    // Root mean square of the left channel over [from, to).
    double Rms(std::int64_t from, std::int64_t to) const {
        double sum = 0.0;
        for (std::int64_t f = from; f < to; ++f) {
            sum += static_cast<double>(At(f)) * At(f);
        }
        return std::sqrt(sum / static_cast<double>(to - from));
    }
    // Frames in [from, to) whose left sample is not zero.
    int Sounding(std::int64_t from, std::int64_t to) const {
        int n = 0;
        for (std::int64_t f = from; f < to; ++f) {
            n += At(f) != 0.0f ? 1 : 0;
        }
        return n;
    }
};

// Master with one child group carrying the given exposed parameter.
inline std::shared_ptr<AudioMixer> OneGroupMixer(const std::string& group, const std::string& parameter,
                                                 MixerParameterKind kind) {
    AudioMixer::GroupSetting child;
    child.Name = group;
    AudioMixer::GroupSetting master;
    master.Name = "Master";
    master.Children.push_back(child);
    return AudioMixer::Make({master}, {AudioMixer::Parameter{parameter, group, kind}});
}

} // namespace pw::test
