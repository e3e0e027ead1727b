#pragma once

#include <array>
#include <vector>

namespace pw::sound {

// Cutoffs at or above this frequency leave the sound untouched.
constexpr float OpenCutoff = 22000.0f;
// Reverb room levels at or below this many millibels switch the reverb off.
constexpr float ReverbOff = -10000.0f;

// A second-order low-pass filter (Butterworth, 12 dB per octave) on interleaved stereo.
class LowPass {
public:
    // Recomputes the coefficients only when the cutoff or the rate changed.
    void SetCutoff(float hz, int sampleRate);
    bool IsOpen() const { return _open; }
    void Process(float* stereo, int frames);
    void Reset();

private:
    float _cutoff = -1.0f;
    int _rate = 0;
    bool _open = true;
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    // Per channel: the two state values of the transposed direct form II.
    std::array<float, 2> _z1{}, _z2{};
};

// A small room reverb (four damped combs and two all-passes per channel). Its wet signal is
// added to the dry one at the room level.
class Reverb {
public:
    Reverb(int sampleRate, float decaySeconds);
    // Adds the wet signal at gain (linear) to the buffer.
    void Process(float* stereo, int frames, float gain);
    void Clear();

private:
    struct Delay {
        std::vector<float> Buffer;
        int Index = 0;
        float Feedback = 0.5f;
        float Store = 0.0f;
    };
    std::array<Delay, 8> _combs;   // four per channel
    std::array<Delay, 4> _allpass; // two per channel
};

} // namespace pw::sound
