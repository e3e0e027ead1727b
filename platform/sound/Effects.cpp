#include "platform/sound/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pw::sound {

namespace {
// Feedback that decays towards silence passes through subnormal floats, which many processors
// handle a hundred times slower; far below hearing, the state is set to zero instead.
inline float FlushTiny(float x) {
    return std::fabs(x) < 1e-20f ? 0.0f : x;
}
} // namespace

void LowPass::SetCutoff(float hz, int sampleRate) {
    if (hz == _cutoff && sampleRate == _rate) {
        return;
    }
    _cutoff = hz;
    _rate = sampleRate;
    bool wasOpen = _open;
    _open = hz >= OpenCutoff;
    if (_open) {
        return;
    }
    if (wasOpen) {
        // Old state belongs to a signal the filter did not see; start clean to avoid a click.
        Reset();
    }
    float fc = std::clamp(hz, 10.0f, 0.45f * static_cast<float>(sampleRate));
    double w0 = 2.0 * std::numbers::pi * fc / sampleRate;
    double cosw = std::cos(w0);
    double alpha = std::sin(w0) / std::numbers::sqrt2; // Q = 1/sqrt(2)
    double a0 = 1.0 + alpha;
    _b0 = static_cast<float>((1.0 - cosw) / 2.0 / a0);
    _b1 = static_cast<float>((1.0 - cosw) / a0);
    _b2 = _b0;
    _a1 = static_cast<float>(-2.0 * cosw / a0);
    _a2 = static_cast<float>((1.0 - alpha) / a0);
}

void LowPass::Reset() {
    _z1 = {};
    _z2 = {};
}

void LowPass::Process(float* stereo, int frames) {
    if (_open) {
        return;
    }
    for (int c = 0; c < 2; ++c) {
        float z1 = _z1[c];
        float z2 = _z2[c];
        float* s = stereo + c;
        for (int i = 0; i < frames; ++i) {
            float x = s[2 * i];
            float y = FlushTiny(_b0 * x + z1);
            z1 = FlushTiny(_b1 * x - _a1 * y + z2);
            z2 = FlushTiny(_b2 * x - _a2 * y);
            s[2 * i] = y;
        }
        _z1[c] = z1;
        _z2[c] = z2;
    }
}

Reverb::Reverb(int sampleRate, float decaySeconds) {
    // Classic tunings at 44.1 kHz, scaled to the rate; the right channel is slightly longer so
    // the two sides decorrelate.
    constexpr int combLengths[4] = {1116, 1188, 1277, 1356};
    constexpr int allpassLengths[2] = {556, 441};
    constexpr int stereoSpread = 23;
    double scale = sampleRate / 44100.0;
    float decay = std::max(decaySeconds, 0.1f);
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 4; ++i) {
            Delay& d = _combs[c * 4 + i];
            int length = static_cast<int>((combLengths[i] + c * stereoSpread) * scale);
            d.Buffer.assign(static_cast<std::size_t>(std::max(length, 1)), 0.0f);
            // Each pass through the comb loses length/rate seconds worth of a 60 dB decay.
            d.Feedback = static_cast<float>(std::pow(10.0, -3.0 * length / (decay * sampleRate)));
        }
        for (int i = 0; i < 2; ++i) {
            Delay& d = _allpass[c * 2 + i];
            int length = static_cast<int>((allpassLengths[i] + c * stereoSpread) * scale);
            d.Buffer.assign(static_cast<std::size_t>(std::max(length, 1)), 0.0f);
            d.Feedback = 0.5f;
        }
    }
}

void Reverb::Clear() {
    for (Delay& d : _combs) {
        std::fill(d.Buffer.begin(), d.Buffer.end(), 0.0f);
        d.Store = 0.0f;
    }
    for (Delay& d : _allpass) {
        std::fill(d.Buffer.begin(), d.Buffer.end(), 0.0f);
    }
}

void Reverb::Process(float* stereo, int frames, float gain) {
    constexpr float inputGain = 0.03f;
    constexpr float damping = 0.3f;
    for (int i = 0; i < frames; ++i) {
        float input = (stereo[2 * i] + stereo[2 * i + 1]) * inputGain;
        for (int c = 0; c < 2; ++c) {
            float out = 0.0f;
            for (int k = 0; k < 4; ++k) {
                Delay& d = _combs[c * 4 + k];
                float y = d.Buffer[d.Index];
                d.Store = FlushTiny(y * (1.0f - damping) + d.Store * damping);
                d.Buffer[d.Index] = FlushTiny(input + d.Store * d.Feedback);
                d.Index = d.Index + 1 == static_cast<int>(d.Buffer.size()) ? 0 : d.Index + 1;
                out += y;
            }
            for (int k = 0; k < 2; ++k) {
                Delay& d = _allpass[c * 2 + k];
                float buffered = d.Buffer[d.Index];
                d.Buffer[d.Index] = FlushTiny(out + buffered * d.Feedback);
                d.Index = d.Index + 1 == static_cast<int>(d.Buffer.size()) ? 0 : d.Index + 1;
                out = buffered - out;
            }
            stereo[2 * i + c] += out * gain;
        }
    }
}

} // namespace pw::sound
