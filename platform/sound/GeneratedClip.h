#pragma once

#include "platform/sound/AudioClip.h"

#include <string>
#include <vector>

namespace pw {

// A clip made from a small recipe when it loads, so the game can ship sounds it makes itself:
//   {"type": "GeneratedClip", "Name": "sfx_pageTurn", "Rate": 48000,
//    "Parts": [{"Kind": "Noise", "Duration": 0.25, "Volume": 0.4, "Attack": 0.01, "Release": 0.2,
//               "Cutoff": 3000},
//              {"Kind": "Chirp", "Wave": "Sine", "Frequency": 900, "EndFrequency": 300,
//               "Start": 0.05, "Duration": 0.15}]}
// The parts are summed into one mono clip. The result depends only on the recipe (noise has its
// own seed), so a clip sounds the same in every run. The recipe is checked when the clip loads
// (bad values are reported then); the samples are made when first played or asked for, and kept
// in the clip cache by the recipe, so a clip loaded again, or in a later run, is read instead.
class GeneratedClip : public AudioClip {
    PW_TYPE(GeneratedClip)
public:
    enum class PartKind { Tone, Chirp, Noise, Babble };
    PW_NESTED_ENUM(PartKind, {"Tone", 0}, {"Chirp", 1}, {"Noise", 2}, {"Babble", 3})
    enum class Waveform { Sine, Square, Triangle, Saw };
    PW_NESTED_ENUM(Waveform, {"Sine", 0}, {"Square", 1}, {"Triangle", 2}, {"Saw", 3})

    // One layer of the recipe. Its envelope rises linearly over Attack seconds from its start,
    // and falls linearly to silence over the last Release seconds.
    struct Part {
        // Tone: a steady wave. Chirp: a wave gliding (exponentially) from Frequency to
        // EndFrequency. Noise: white noise, darkened by Cutoff. Babble: voice-like syllables
        // (a Wave through vowel formants) at SyllableRate, each with its own pitch and vowel.
        PartKind Kind = PartKind::Tone;
        Waveform Wave = Waveform::Sine;
        float Start = 0.0f;          // seconds from the clip's start
        float Duration = 0.5f;       // seconds, above 0
        float Frequency = 440.0f;    // Hz, above 0 (Babble: the voice's base pitch)
        float EndFrequency = 220.0f; // Hz, Chirp only
        float Volume = 0.5f;         // peak amplitude, 0..1
        float Attack = 0.005f;       // seconds
        float Release = 0.05f;       // seconds
        float Cutoff = 22000.0f;     // Hz, Noise: a one-pole low-pass; 22000 leaves it white
        float SyllableRate = 6.0f;   // Babble: syllables per second
        float PitchSpread = 3.0f;    // Babble: syllable pitches vary by up to this many semitones
        int Seed = 1;                // Noise and Babble: the draw of this part
        static void Describe(RecordBuilder<Part>& r);
    };

    // The longest clip, and the latest a part may end, in seconds.
    static constexpr float MaxSeconds = 600.0f;
    // The most syllables a second a babble may have, and the highest frequency in Hz.
    static constexpr float MaxSyllableRate = 100.0f;
    static constexpr float MaxFrequency = 96000.0f;

    // Sample rate of the made clip; default 48000.
    int Rate = 48000;
    // Length of the clip in seconds, up to MaxSeconds; 0 (default) ends with the last part. A
    // loop whose parts fill it exactly plays without a seam.
    float Seconds = 0.0f;
    std::vector<Part> Parts;

    static void Describe(TypeBuilder<GeneratedClip>& t);
    void OnLoaded() override;
    // Makes the samples from the fields now (parts with bad values are reported and left out).
    void Generate();
    // Made by this clip itself (false: found in the clip cache), once the samples are there.
    bool WasSynthesised() const { return _synthesised; }
    // How many clips have been synthesised in this process (for tests and measuring).
    static int SynthesisedCount();

private:
    // Checks the fields (reporting what is wrong) and works out the cache key.
    void Prepare();
    void MakeSamples() override;
    bool CheckPart(const Part& part, int index) const;
    void AddPart(const Part& part, std::vector<float>& out, int rate) const;

    int _rate = 48000;
    float _seconds = 0.0f;
    std::vector<bool> _partUsed;
    std::string _cacheKey;
    std::string _cacheDir;
    bool _synthesised = false;
};

} // namespace pw
