#include "platform/sound/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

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
    Run<2>(stereo, stereo + 1, frames);
}

void LowPass::Process(float* left, float* right, int frames) {
    Run<1>(left, right, frames);
}

template <int Stride> void LowPass::Run(float* left, float* right, int frames) {
    if (_open) {
        return;
    }
    FlushSubnormals flush;
    // Both channels in one pass, so their two recurrences overlap; each sum is ordered so that
    // only one multiply and two adds wait on the previous output.
    const float b0 = _b0, b1 = _b1, b2 = _b2, a1 = _a1, a2 = _a2;
    float z1l = _z1[0], z2l = _z2[0], z1r = _z1[1], z2r = _z2[1];
    for (int i = 0; i < frames; ++i) {
        float xl = left[Stride * i];
        float xr = right[Stride * i];
        float yl = b0 * xl + z1l;
        float yr = b0 * xr + z1r;
        z1l = (b1 * xl + z2l) - a1 * yl;
        z1r = (b1 * xr + z2r) - a1 * yr;
        z2l = b2 * xl - a2 * yl;
        z2r = b2 * xr - a2 * yr;
        left[Stride * i] = yl;
        right[Stride * i] = yr;
    }
    _z1 = {z1l, z1r};
    _z2 = {z2l, z2r};
    FlushState();
}

void LowPass::FlushState() {
    // Far below hearing the tail is cut to exact zero, so silence after a sound costs nothing
    // and a processor without hardware flushing never meets a subnormal state.
    for (int c = 0; c < 2; ++c) {
        _z1[c] = FlushTiny(_z1[c]);
        _z2[c] = FlushTiny(_z2[c]);
    }
}

void LowPass::ProcessTogether(LowPass* const* filters, float* const* lefts, float* const* rights, int count,
                              int frames) {
    // Open filters do nothing; the others go in groups of up to four, one to a vector lane.
    LowPass* group[4];
    float* groupLefts[4];
    float* groupRights[4];
    int n = 0;
    auto flush = [&] {
        switch (n) {
        case 1:
            group[0]->Process(groupLefts[0], groupRights[0], frames);
            break;
        case 2:
            RunLanes<2>(group, groupLefts, groupRights, frames);
            break;
        case 3:
            RunLanes<3>(group, groupLefts, groupRights, frames);
            break;
        case 4:
            RunLanes<4>(group, groupLefts, groupRights, frames);
            break;
        default:
            break;
        }
        n = 0;
    };
    for (int i = 0; i < count; ++i) {
        if (filters[i]->_open) {
            continue;
        }
        group[n] = filters[i];
        groupLefts[n] = lefts[i];
        groupRights[n] = rights[i];
        if (++n == 4) {
            flush();
        }
    }
    flush();
}

#if defined(__SSE2__)
template <int Lanes>
void LowPass::RunLanes(LowPass* const* filters, float* const* lefts, float* const* rights, int frames) {
    FlushSubnormals flush;
    // Lane j holds filter j; lanes past the filters run on silence and are never stored.
    alignas(16) float coefficient[5][4] = {};
    alignas(16) float state[4][4] = {}; // z1 left, z2 left, z1 right, z2 right
    for (int j = 0; j < Lanes; ++j) {
        const LowPass& f = *filters[j];
        coefficient[0][j] = f._b0;
        coefficient[1][j] = f._b1;
        coefficient[2][j] = f._b2;
        coefficient[3][j] = f._a1;
        coefficient[4][j] = f._a2;
        state[0][j] = f._z1[0];
        state[1][j] = f._z2[0];
        state[2][j] = f._z1[1];
        state[3][j] = f._z2[1];
    }
    const __m128 b0 = _mm_load_ps(coefficient[0]);
    const __m128 b1 = _mm_load_ps(coefficient[1]);
    const __m128 b2 = _mm_load_ps(coefficient[2]);
    const __m128 a1 = _mm_load_ps(coefficient[3]);
    const __m128 a2 = _mm_load_ps(coefficient[4]);
    __m128 z1[2] = {_mm_load_ps(state[0]), _mm_load_ps(state[2])};
    __m128 z2[2] = {_mm_load_ps(state[1]), _mm_load_ps(state[3])};
    // The same operations in the same order as Run, so each lane's result is the same to the bit.
    auto step = [&](int side, __m128 x) {
        __m128 y = _mm_add_ps(_mm_mul_ps(b0, x), z1[side]);
        z1[side] = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(b1, x), z2[side]), _mm_mul_ps(a1, y));
        z2[side] = _mm_sub_ps(_mm_mul_ps(b2, x), _mm_mul_ps(a2, y));
        return y;
    };
    float* const* sides[2] = {lefts, rights};
    int i = 0;
    // Four frames of four filters are loaded as four vectors and turned so that each vector
    // holds one frame of every filter.
    for (; i + 4 <= frames; i += 4) {
        for (int side = 0; side < 2; ++side) {
            __m128 rows[4];
            for (int j = 0; j < 4; ++j) {
                rows[j] = j < Lanes ? _mm_loadu_ps(sides[side][j] + i) : _mm_setzero_ps();
            }
            _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
            for (__m128& frame : rows) {
                frame = step(side, frame);
            }
            _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
            for (int j = 0; j < Lanes; ++j) {
                _mm_storeu_ps(sides[side][j] + i, rows[j]);
            }
        }
    }
    for (; i < frames; ++i) {
        for (int side = 0; side < 2; ++side) {
            alignas(16) float x[4] = {};
            for (int j = 0; j < Lanes; ++j) {
                x[j] = sides[side][j][i];
            }
            alignas(16) float y[4];
            _mm_store_ps(y, step(side, _mm_load_ps(x)));
            for (int j = 0; j < Lanes; ++j) {
                sides[side][j][i] = y[j];
            }
        }
    }
    _mm_store_ps(state[0], z1[0]);
    _mm_store_ps(state[1], z2[0]);
    _mm_store_ps(state[2], z1[1]);
    _mm_store_ps(state[3], z2[1]);
    for (int j = 0; j < Lanes; ++j) {
        LowPass& f = *filters[j];
        f._z1 = {state[0][j], state[2][j]};
        f._z2 = {state[1][j], state[3][j]};
        f.FlushState();
    }
}
#else
template <int Lanes>
void LowPass::RunLanes(LowPass* const* filters, float* const* lefts, float* const* rights, int frames) {
    for (int j = 0; j < Lanes; ++j) {
        filters[j]->Process(lefts[j], rights[j], frames);
    }
}
#endif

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
    Run<2>(stereo, stereo + 1, frames, gain);
}

void Reverb::Process(float* left, float* right, int frames, float gain) {
    Run<1>(left, right, frames, gain);
}

template <int Stride> void Reverb::Run(float* left, float* right, int frames, float gain) {
    FlushSubnormals flush;
    constexpr float inputGain = 0.03f;
    constexpr float damping = 0.3f;
    float* sides[2] = {left, right};
    int i = 0;
    while (i < frames) {
        // Up to the next frame where a delay line comes round to its start, none wraps: the
        // loop below reads and writes every line straight on.
        int run = frames - i;
        for (const Delay& d : _combs) {
            run = std::min(run, static_cast<int>(d.Buffer.size()) - d.Index);
        }
        for (const Delay& d : _allpass) {
            run = std::min(run, static_cast<int>(d.Buffer.size()) - d.Index);
        }
        for (int f = 0; f < run; ++f) {
            int frame = Stride * (i + f);
            float input = (left[frame] + right[frame]) * inputGain;
            for (int c = 0; c < 2; ++c) {
                float out = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    Delay& d = _combs[c * 4 + k];
                    float& slot = d.Buffer[static_cast<std::size_t>(d.Index + f)];
                    float y = slot;
                    d.Store = FlushTiny(y * (1.0f - damping) + d.Store * damping);
                    slot = FlushTiny(input + d.Store * d.Feedback);
                    out += y;
                }
                for (int k = 0; k < 2; ++k) {
                    Delay& d = _allpass[c * 2 + k];
                    float& slot = d.Buffer[static_cast<std::size_t>(d.Index + f)];
                    float buffered = slot;
                    slot = FlushTiny(out + buffered * d.Feedback);
                    out = buffered - out;
                }
                sides[c][frame] += out * gain;
            }
        }
        for (Delay& d : _combs) {
            d.Index = d.Index + run == static_cast<int>(d.Buffer.size()) ? 0 : d.Index + run;
        }
        for (Delay& d : _allpass) {
            d.Index = d.Index + run == static_cast<int>(d.Buffer.size()) ? 0 : d.Index + run;
        }
        i += run;
    }
}

} // namespace pw::sound
