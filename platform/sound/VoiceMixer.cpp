#include "platform/sound/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace pw::sound {

namespace {
// Voices that move on at most this many clip frames a mixed frame have the frames a block reads
// turned into floats first, and are resampled from those with the vector path; faster ones
// read the clip's samples one by one.
constexpr int ScratchStep = 4;
} // namespace

std::int16_t ClipData::FromFloat(float v) {
    if (!(v == v)) {
        return 0;
    }
    const float scaled = std::clamp(v, -1.0f, 1.0f) * 32768.0f;
    return static_cast<std::int16_t>(std::clamp(std::lround(scaled), -32768L, 32767L));
}

VoiceMixer::VoiceMixer(int sampleRate, std::size_t queueSize)
    : _rate(sampleRate), _queue(queueSize), _voices(MaxVoices), _channels(MaxChannels),
      _ended(new std::atomic<std::uint32_t>[MaxVoices]), _master(MaxBlock * 2, 0.0f), _left(MaxBlock, 0.0f),
      _right(MaxBlock, 0.0f), _clipFloats(static_cast<std::size_t>((MaxBlock * ScratchStep + 4) * 2), 0.0f) {
    for (int i = 0; i < MaxVoices; ++i) {
        _ended[i].store(0);
    }
    _graphs.reserve(MaxGraphs);
}

void VoiceMixer::SetSampleRate(int rate) {
    if (rate == _rate || rate <= 0) {
        return;
    }
    // The time is taken while _rate is still the old rate. Going from 48000 to 44100, a clock of
    // 24000 frames (0.5 s) becomes 22050, and a start waiting at 48000 moves to 44100. Voice
    // positions count clip frames, so they need no change.
    double seconds = static_cast<double>(_mixed.load()) / _rate;
    for (Voice& v : _voices) {
        if (v.Active && v.StartFrame >= 0) {
            v.StartFrame = std::llround(static_cast<double>(v.StartFrame) / _rate * rate);
        }
    }
    _rate = rate;
    _mixed.store(std::llround(seconds * rate));
}

namespace {
bool InRange(int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}
} // namespace

void VoiceMixer::Apply(const Command& c) {
    switch (c.Type) {
    case Command::Kind::Play: {
        if (!InRange(c.Voice, _voices.size()) || !InRange(c.Channel, _channels.size())) {
            break;
        }
        Voice& v = _voices[static_cast<std::size_t>(c.Voice)];
        // The whole slot is reset, so a voice still in it is cut off and the new one begins at
        // position 0 with Fresh set.
        v = Voice{};
        v.Clip = c.Clip;
        v.StartFrame = c.StartFrame;
        v.Generation = c.Generation;
        v.Channel = c.Channel;
        v.Scale = c.Scale;
        v.Main = c.Main;
        // Rendering relies on these checks and does not repeat them: a stereo clip of 100 frames
        // must hold at least 200 samples. A clip that fails leaves the slot inactive.
        v.Active = c.Clip != nullptr && c.Clip->Frames > 0 &&
                   c.Clip->Samples.size() >= static_cast<std::size_t>(c.Clip->Frames * c.Clip->Channels) &&
                   (c.Clip->Channels == 1 || c.Clip->Channels == 2) && c.Clip->SampleRate > 0;
        break;
    }
    case Command::Kind::StopVoice:
        if (InRange(c.Voice, _voices.size())) {
            // Stopping does not touch _ended, which reports only voices that ran out by
            // themselves.
            _voices[static_cast<std::size_t>(c.Voice)].Active = false;
            _voices[static_cast<std::size_t>(c.Voice)].Clip = nullptr;
        }
        break;
    case Command::Kind::StopChannel:
        for (Voice& v : _voices) {
            // The channel is only compared, not used as an index, so a bad number simply matches
            // no voice.
            if (v.Active && v.Channel == c.Channel) {
                v.Active = false;
                v.Clip = nullptr;
            }
        }
        break;
    case Command::Kind::Channel: {
        if (!InRange(c.Channel, _channels.size())) {
            break;
        }
        Channel& ch = _channels[static_cast<std::size_t>(c.Channel)];
        ch.Volume = c.Volume;
        ch.Pitch = c.Pitch;
        ch.Pan = c.Pan;
        ch.Loop = c.Loop;
        ch.Paused = c.Paused;
        ch.GraphIndex = c.GraphIndex;
        ch.BusIndex = c.BusIndex;
        break;
    }
    case Command::Kind::Bus: {
        // The graph must be checked first, because the second test already indexes _graphs with
        // it.
        if (!InRange(c.GraphIndex, _graphs.size()) ||
            !InRange(c.BusIndex, _graphs[static_cast<std::size_t>(c.GraphIndex)]->Buses.size())) {
            break;
        }
        Bus& bus =
            _graphs[static_cast<std::size_t>(c.GraphIndex)]->Buses[static_cast<std::size_t>(c.BusIndex)];
        // This is only the goal; RenderBlock ramps from AppliedGain to it over the next block.
        bus.Gain = c.Gain;
        bus.Cutoff = c.Cutoff;
        bus.RoomMb = c.RoomMb;
        break;
    }
    case Command::Kind::AddGraph:
        if (c.NewGraph != nullptr && static_cast<int>(_graphs.size()) < MaxGraphs) {
            _graphs.push_back(c.NewGraph); // within the reserved capacity: no allocation
        }
        break;
    case Command::Kind::Listener:
        _listener = c.Gain;
        break;
    }
}

void VoiceMixer::Render(float* out, int frames) {
    FlushSubnormals flush;
    Command c;
    while (_queue.Pop(c)) {
        Apply(c);
        _applied.fetch_add(1, std::memory_order_acq_rel);
    }
    while (frames > 0) {
        int n = std::min(frames, MaxBlock);
        RenderBlock(out, n);
        out += 2 * n;
        frames -= n;
    }
}

float* VoiceMixer::Target(const Channel& channel) {
    if (channel.GraphIndex >= 0 && channel.GraphIndex < static_cast<int>(_graphs.size())) {
        std::vector<Bus>& buses = _graphs[channel.GraphIndex]->Buses;
        if (channel.BusIndex >= 0 && channel.BusIndex < static_cast<int>(buses.size())) {
            return buses[channel.BusIndex].Buffer.data();
        }
    }
    // An index of -1 or one that does not fit sends the channel straight to the master, so it is
    // still heard.
    return _master.data();
}

namespace {

// Four floats the compiler keeps in one vector register (SSE, NEON) at any optimisation level,
// so the block loops below run four frames a step even in a build that does not vectorise.
using Four = float __attribute__((vector_size(16)));

Four Load(const float* p) {
    Four v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void Store(float* p, Four v) {
    std::memcpy(p, &v, sizeof v);
}
Four Splat(float x) {
    return Four{x, x, x, x};
}

// Adds the frames of one block buffer into another.
void AddInto(float* __restrict dest, const float* __restrict source, int frames) {
    int i = 0;
    for (; i + 4 <= frames; i += 4) {
        Store(dest + i, Load(dest + i) + Load(source + i));
    }
    for (; i < frames; ++i) {
        dest[i] += source[i];
    }
}

// Scales the frames of both sides by a gain moving from `from` (before the first frame) to `to`
// (at the last), so that a change never clicks.
void ApplyGain(float* __restrict left, float* __restrict right, int frames, float from, float to) {
    if (from == to && to == 1.0f) {
        return;
    }
    float step = (to - from) / static_cast<float>(frames);
    const Four next = Four{1.0f, 2.0f, 3.0f, 4.0f};
    int i = 0;
    for (; i + 4 <= frames; i += 4) {
        // Each frame's gain worked out afresh, as the tail below does, rather than summed up.
        Four g = Splat(from) + Splat(step) * (Splat(static_cast<float>(i)) + next);
        Store(left + i, Load(left + i) * g);
        Store(right + i, Load(right + i) * g);
    }
    for (; i < frames; ++i) {
        float gi = from + step * static_cast<float>(i + 1);
        left[i] *= gi;
        right[i] *= gi;
    }
}

// A clip's sample as a float.
inline float ValueOf(float s) {
    return s;
}
inline float ValueOf(std::int16_t s) {
    return static_cast<float>(s) * ClipData::Unit;
}

// Reads frames by linear interpolation at positions start + step * i, counted from frame
// `first`, where `last` is the clip's length. The caller keeps every position below
// last - first - 1, so the frame after each one is still in the clip; the index is held there as
// well, which costs nothing and keeps a rounding slip inside the data.
template <int Channels, class Sample>
void Resample(const Sample* data, std::int64_t first, std::int64_t last, float start, float step, int frames,
              float* __restrict left, float* __restrict right) {
    // Restricted and indexed from one base, the reads become vector gathers.
    const Sample* __restrict base = data + first * Channels;
    const auto limit =
        static_cast<int>(std::min<std::int64_t>(last - first - 2, std::numeric_limits<int>::max()));
    int i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    if constexpr (Channels == 1 && std::is_same_v<Sample, float>) {
        // Four frames at a time, each frame's two neighbours read in one 8-byte load: half the
        // loads of a gather of single floats.
        const __m128 vstart = _mm_set1_ps(start);
        const __m128 vstep = _mm_set1_ps(step);
        const __m128i vlimit = _mm_set1_epi32(limit);
        const __m128 four = _mm_set1_ps(4.0f);
        const __m128 zero = _mm_setzero_ps();
        __m128 n = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
        for (; i + 4 <= frames; i += 4) {
            __m128 p = _mm_add_ps(vstart, _mm_mul_ps(vstep, n));
            n = _mm_add_ps(n, four);
            __m128i k = _mm_cvttps_epi32(p);
            __m128i over = _mm_cmpgt_epi32(k, vlimit);
            k = _mm_or_si128(_mm_and_si128(over, vlimit), _mm_andnot_si128(over, k));
            __m128 frac = _mm_sub_ps(p, _mm_cvtepi32_ps(k));
            auto k01 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(k));
            auto k23 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(k, k)));
            const float* f0 = base + static_cast<std::uint32_t>(k01);
            const float* f1 = base + static_cast<std::uint32_t>(k01 >> 32);
            const float* f2 = base + static_cast<std::uint32_t>(k23);
            const float* f3 = base + static_cast<std::uint32_t>(k23 >> 32);
            __m128 p01 = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(f0)),
                                      reinterpret_cast<const __m64*>(f1));
            __m128 p23 = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(f2)),
                                      reinterpret_cast<const __m64*>(f3));
            __m128 a = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0));
            __m128 b = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1));
            _mm_storeu_ps(left + i, _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), frac)));
        }
    }
#endif
    for (; i < frames; ++i) {
        float p = start + step * static_cast<float>(i);
        int k = static_cast<int>(p);
        k = k < limit ? k : limit;
        float frac = p - static_cast<float>(k);
        if constexpr (Channels == 1) {
            float a = ValueOf(base[k]);
            float b = ValueOf(base[k + 1]);
            left[i] = a + (b - a) * frac;
        } else {
            float al = ValueOf(base[2 * k]);
            float ar = ValueOf(base[2 * k + 1]);
            float bl = ValueOf(base[2 * k + 2]);
            float br = ValueOf(base[2 * k + 3]);
            left[i] = al + (bl - al) * frac;
            right[i] = ar + (br - ar) * frac;
        }
    }
}

// Adds the resampled frames into the two sides of a block buffer, each side scaled by a gain
// that starts one step past gl / gr and moves by a step a frame.
void AddScaled(const float* __restrict left, const float* right, float* __restrict targetL,
               float* __restrict targetR, int frames, float gl, float stepL, float gr, float stepR) {
    int i = 0;
    if (stepL == 0.0f && stepR == 0.0f) {
        // The usual case: nothing changed since the last block.
        const Four l = Splat(gl);
        const Four r = Splat(gr);
        for (; i + 4 <= frames; i += 4) {
            Store(targetL + i, Load(targetL + i) + Load(left + i) * l);
            Store(targetR + i, Load(targetR + i) + Load(right + i) * r);
        }
    } else {
        const Four next = Four{1.0f, 2.0f, 3.0f, 4.0f};
        for (; i + 4 <= frames; i += 4) {
            Four n = Splat(static_cast<float>(i)) + next;
            Store(targetL + i, Load(targetL + i) + Load(left + i) * (Splat(gl) + Splat(stepL) * n));
            Store(targetR + i, Load(targetR + i) + Load(right + i) * (Splat(gr) + Splat(stepR) * n));
        }
    }
    for (; i < frames; ++i) {
        float n = static_cast<float>(i + 1);
        targetL[i] += left[i] * (gl + stepL * n);
        targetR[i] += right[i] * (gr + stepR * n);
    }
}

// Positions this far below a frame's neighbour still interpolate in one go; it covers the
// rounding of float positions across a block.
constexpr double SeamMargin = 0.01;
// Clip frames a voice may advance per mixed frame.
constexpr double MaxStep = 1024.0;

} // namespace

int VoiceMixer::ReadVoice(Voice& v, double step, bool loop, int frames, bool& ended) {
    const ClipData& clip = *v.Clip;
    const std::int16_t* data = clip.Samples.data();
    const std::int64_t length = clip.Frames;
    const bool stereo = clip.Channels == 2;
    // Frames up to here have their neighbour in the clip; the last frame and the seam of a loop
    // are read one at a time.
    const double open = static_cast<double>(length - 1) - SeamMargin;
    double pos = v.Position;
    int i = 0;
    while (i < frames) {
        int run = 0;
        if (pos < open) {
            double fit = step > 0.0 ? std::ceil((open - pos) / step) : static_cast<double>(frames);
            run = static_cast<int>(std::min(fit, static_cast<double>(frames - i)));
        }
        if (run > 0) {
            auto first = static_cast<std::int64_t>(pos);
            auto start = static_cast<float>(pos - static_cast<double>(first));
            auto fstep = static_cast<float>(step);
            float* right = stereo ? _right.data() + i : nullptr;
            if (step <= ScratchStep) {
                // The frames this run reads: up to the last one's neighbour, within the clip.
                const std::int64_t reach =
                    static_cast<std::int64_t>(start + fstep * static_cast<float>(run - 1)) + 3;
                const std::int64_t count = std::min(length - first, reach);
                const std::int16_t* from = data + first * clip.Channels;
                float* to = _clipFloats.data();
                for (std::int64_t k = 0; k < count * clip.Channels; ++k) {
                    to[k] = ValueOf(from[k]);
                }
                if (stereo) {
                    Resample<2>(to, 0, count, start, fstep, run, _left.data() + i, right);
                } else {
                    Resample<1>(to, 0, count, start, fstep, run, _left.data() + i, nullptr);
                }
            } else if (stereo) {
                Resample<2>(data, first, length, start, fstep, run, _left.data() + i, right);
            } else {
                Resample<1>(data, first, length, start, fstep, run, _left.data() + i, nullptr);
            }
            i += run;
            pos += step * run;
        } else {
            std::int64_t i0 = static_cast<std::int64_t>(pos);
            float frac = static_cast<float>(pos - static_cast<double>(i0));
            // A loop reads across its seam; a one-time sound holds its last frame.
            std::int64_t i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : i0);
            if (stereo) {
                const float l0 = ValueOf(data[2 * i0]);
                const float r0 = ValueOf(data[2 * i0 + 1]);
                _left[i] = l0 + (ValueOf(data[2 * i1]) - l0) * frac;
                _right[i] = r0 + (ValueOf(data[2 * i1 + 1]) - r0) * frac;
            } else {
                const float a = ValueOf(data[i0]);
                _left[i] = a + (ValueOf(data[i1]) - a) * frac;
            }
            i += 1;
            pos += step;
        }
        if (pos >= static_cast<double>(length)) {
            if (!loop) {
                ended = true;
                break;
            }
            pos = std::fmod(pos, static_cast<double>(length));
        }
    }
    v.Position = pos;
    return i;
}

void VoiceMixer::RenderVoice(Voice& v, float* target, int frames) {
    const Channel& ch = _channels[v.Channel];
    if (ch.Paused) {
        return;
    }
    std::int64_t blockStart = _mixed.load(std::memory_order_relaxed);
    int from = 0;
    if (v.StartFrame >= 0) {
        if (v.StartFrame >= blockStart + frames) {
            return;
        }
        from = v.StartFrame > blockStart ? static_cast<int>(v.StartFrame - blockStart) : 0;
        v.StartFrame = -1;
    }
    // Balance: panning to one side lowers the other side only.
    float pan = ch.Pan;
    float gain = ch.Volume * v.Scale;
    float targetL = gain * std::min(1.0f, 1.0f - pan);
    float targetR = gain * std::min(1.0f, 1.0f + pan);
    if (v.Fresh) {
        v.GainL = targetL;
        v.GainR = targetR;
        v.Fresh = false;
    }
    int count = frames - from;
    float stepL = (targetL - v.GainL) / static_cast<float>(count);
    float stepR = (targetR - v.GainR) / static_cast<float>(count);

    const bool loop = v.Main && ch.Loop;
    // A negative or undefined pitch holds the frame rather than reading backwards past the data;
    // the cap keeps positions finite (real pitches stay far below it).
    const double step =
        std::min(std::max(0.0, static_cast<double>(ch.Pitch) * v.Clip->SampleRate / _rate), MaxStep);
    bool ended = false;
    int played = ReadVoice(v, step, loop, count, ended);
    const float* right = v.Clip->Channels == 2 ? _right.data() : _left.data();
    AddScaled(_left.data(), right, target + from, target + MaxBlock + from, played, v.GainL, stepL, v.GainR,
              stepR);
    v.GainL = targetL;
    v.GainR = targetR;
    if (ended) {
        v.Active = false;
        v.Clip = nullptr;
        _ended[static_cast<std::size_t>(&v - _voices.data())].store(v.Generation, std::memory_order_release);
    }
}

void VoiceMixer::FinishBus(Graph& g, int index, int frames) {
    Bus& bus = g.Buses[static_cast<std::size_t>(index)];
    float* left = bus.Buffer.data();
    float* right = left + MaxBlock;
    if (bus.Room) {
        bool on = bus.RoomMb > ReverbOff;
        if (on && !bus.ReverbOn) {
            bus.Room->Clear();
        }
        bus.ReverbOn = on;
        if (on) {
            bus.Room->Process(left, right, frames, std::pow(10.0f, bus.RoomMb / 2000.0f));
        }
    }
    ApplyGain(left, right, frames, bus.AppliedGain, bus.Gain);
    bus.AppliedGain = bus.Gain;
    // A parent must come before its child; anything else feeds the output.
    float* dest = bus.Parent >= 0 && bus.Parent < index
                      ? g.Buses[static_cast<std::size_t>(bus.Parent)].Buffer.data()
                      : _master.data();
    AddInto(dest, left, frames);
    AddInto(dest + MaxBlock, right, frames);
}

void VoiceMixer::RenderBlock(float* out, int frames) {
    std::fill(_master.begin(), _master.end(), 0.0f);
    for (Graph* g : _graphs) {
        for (Bus& bus : g->Buses) {
            std::fill(bus.Buffer.begin(), bus.Buffer.end(), 0.0f);
        }
    }
    for (Voice& v : _voices) {
        if (v.Active) {
            RenderVoice(v, Target(_channels[v.Channel]), frames);
        }
    }
    for (Graph* g : _graphs) {
        // Children come after their parents, so going backwards sums every child before its
        // parent. Groups are taken up to four at a time, none the parent of another, so that
        // their low-passes run side by side; then each is finished in the same order as alone.
        int i = static_cast<int>(g->Buses.size()) - 1;
        while (i >= 0) {
            LowPass* filters[4];
            float* lefts[4];
            float* rights[4];
            int n = 0;
            for (; n < 4 && i - n >= 0; ++n) {
                int candidate = i - n;
                bool isParent = false;
                for (int k = 0; k < n; ++k) {
                    isParent = isParent || g->Buses[static_cast<std::size_t>(i - k)].Parent == candidate;
                }
                if (isParent) {
                    break;
                }
                Bus& bus = g->Buses[static_cast<std::size_t>(candidate)];
                bus.Filter.SetCutoff(bus.Cutoff, _rate);
                filters[n] = &bus.Filter;
                lefts[n] = bus.Buffer.data();
                rights[n] = bus.Buffer.data() + MaxBlock;
            }
            LowPass::ProcessTogether(filters, lefts, rights, n, frames);
            for (int k = 0; k < n; ++k, --i) {
                FinishBus(*g, i, frames);
            }
        }
    }
    float* left = _master.data();
    float* right = left + MaxBlock;
    ApplyGain(left, right, frames, _appliedListener, _listener);
    _appliedListener = _listener;
    for (int k = 0; k < frames; ++k) {
        out[2 * k] = std::clamp(left[k], -1.0f, 1.0f);
        out[2 * k + 1] = std::clamp(right[k], -1.0f, 1.0f);
    }
    _mixed.fetch_add(frames, std::memory_order_acq_rel);
}

} // namespace pw::sound
