#pragma once

#include "platform/core/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

namespace sound {
struct ClipData;
}

// A sound: samples of one or two channels at a sample rate, and a name. Sounds are found
// again by the exact clip name, so the name is part of the content: a WAV file's name is its
// file name without folder and extension ("sounds/sfx_doorBuzzer.wav" is "sfx_doorBuzzer").
// Clips come from .wav files (any format SDL reads), from a GeneratedClip recipe, or from code
// through FromSamples. They are kept at 16 bits a sample, half the memory of floats; samples
// past full scale (-1..1) are clipped, with a warning naming the clip.
class AudioClip : public Asset {
    PW_TYPE(AudioClip)
public:
    AudioClip();
    ~AudioClip() override;
    // Clips alive in the process (a soak checks that scene changes leave none behind).
    static long LiveCount();

    // samples: interleaved frames; channels 1 or 2; returns nullptr after logging on bad input.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> samples);
    // Reads a WAV file (a full path); nullptr after logging one error naming the file.
    static std::shared_ptr<AudioClip> FromWavFile(const std::string& file, std::string name);

    const std::string& Name() const;
    int SampleRate() const;
    int Channels() const;
    std::int64_t Frames() const;
    // Length in seconds at pitch 1.
    double Length() const;
    // Interleaved samples, Frames() * Channels() values in -1..1 (a copy).
    std::vector<float> Samples() const;

    // What the mixer plays; shared so that a voice keeps it alive after the clip asset is gone.
    const std::shared_ptr<const sound::ClipData>& Data() const {
        if (_samplesLater) {
            MakeSamplesNow();
        }
        return _data;
    }

    // Makes samples left for the first use.
    void MakeReady() override {
        if (_samplesLater) {
            MakeSamplesNow();
        }
    }

    // Whether name is exactly this clip's name (case and spaces count).
    bool IsNamed(std::string_view name) const { return Name() == name; }

protected:
    void SetSamples(int sampleRate, int channels, std::vector<float> samples);
    void SetData(std::shared_ptr<const sound::ClipData> data) {
        _data = std::move(data);
        _samplesLater = false;
    }
    // For clips whose samples are made on first use: MakeSamples is called once, the first time
    // anything asks for the samples or their length, unless samples are set before.
    void MakeSamplesLater() { _samplesLater = true; }
    virtual void MakeSamples() {}
    // Empty: the file name of the asset's path without extension.
    std::string _name;

private:
    void MakeSamplesNow() const;
    std::shared_ptr<const sound::ClipData> _data;
    mutable bool _samplesLater = false;
    mutable std::string _derivedName;
};

} // namespace pw
