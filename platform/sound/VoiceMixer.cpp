/*
 * Mixes the sounding voices into interleaved stereo. Render first drains the command queue,
 * letting Apply change voices, channels and graphs, then works in blocks of at most MaxBlock
 * frames. In a block, active voices add their samples to the buffer Target picks, a bus or the
 * master; buses are then filtered, given reverb and gain, and summed towards the master, which
 * gets the listener's gain and is clamped into the output. The frame clock _mixed advances only at
 * the end of a block, so its voices all measure their start against the same frame.
 */
#include "platform/sound/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace pw::sound {

// The master buffer holds MaxBlock stereo frames, 1024 floats, so RenderBlock must not be given
// more than MaxBlock frames.
VoiceMixer::VoiceMixer(int sampleRate, std::size_t queueSize)
    : _rate(sampleRate), _queue(queueSize), _voices(MaxVoices), _channels(MaxChannels),
      _ended(new std::atomic<std::uint32_t>[MaxVoices]), _master(MaxBlock * 2, 0.0f) {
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
    Command c;
    while (_queue.Pop(c)) {
        Apply(c);
        // Counted after Apply, so a game thread that sees the count knows the command has taken
        // effect and a stopped clip is no longer referred to.
        _applied.fetch_add(1, std::memory_order_acq_rel);
    }
    while (frames > 0) {
        // A request for 1200 frames is cut into 512, 512 and 176.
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

// Adds gain from to gain to across the frames, so that a change never clicks.
static void ApplyGain(float* stereo, int frames, float from, float to) {
    if (from == to) {
        if (to != 1.0f) {
            for (int i = 0; i < 2 * frames; ++i) {
                stereo[i] *= to;
            }
        }
        return;
    }
    float step = (to - from) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        // Using i + 1 makes the last frame land on the new gain: 0 to 1 over four frames gives
        // 0.25, 0.5, 0.75 and 1.
        float g = from + step * static_cast<float>(i + 1);
        stereo[2 * i] *= g;
        stereo[2 * i + 1] *= g;
    }
}

void VoiceMixer::RenderVoice(Voice& v, float* target, int frames) {
    const Channel& ch = _channels[v.Channel];
    // Leaving before the start is looked at keeps the position. A scheduled start that passes
    // during the pause begins with the first block after it.
    if (ch.Paused) {
        return;
    }
    std::int64_t blockStart = _mixed.load(std::memory_order_relaxed);
    int from = 0;
    if (v.StartFrame >= 0) {
        if (v.StartFrame >= blockStart + frames) {
            return;
        }
        // With a block of 512 frames at 1024, a start at 1100 gives from = 76 and 436 frames to
        // mix, while 1536 waits for the next block. Since from stays below frames, count is at
        // least 1 and the divisions below are valid.
        from = v.StartFrame > blockStart ? static_cast<int>(v.StartFrame - blockStart) : 0;
        v.StartFrame = -1;
    }
    // Balance: panning to one side lowers the other side only.
    float pan = ch.Pan;
    float gain = ch.Volume * v.Scale;
    // A pan of 0.5 halves the left gain and leaves the right one whole.
    float targetL = gain * std::min(1.0f, 1.0f - pan);
    float targetR = gain * std::min(1.0f, 1.0f + pan);
    // A new voice starts at its full gain, so its attack is not faded in; later blocks ramp from
    // the gain last reached.
    if (v.Fresh) {
        v.GainL = targetL;
        v.GainR = targetR;
        v.Fresh = false;
    }
    int count = frames - from;
    float stepL = (targetL - v.GainL) / static_cast<float>(count);
    float stepR = (targetR - v.GainR) / static_cast<float>(count);
    float gl = v.GainL;
    float gr = v.GainR;

    const ClipData& clip = *v.Clip;
    const float* data = clip.Samples.data();
    const std::int64_t length = clip.Frames;
    const bool stereo = clip.Channels == 2;
    // Only a main voice follows the channel's loop setting; others on the same channel play once.
    const bool loop = v.Main && ch.Loop;
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz mix advances 0.91875.
    const double step = static_cast<double>(ch.Pitch) * clip.SampleRate / _rate;
    double pos = v.Position;
    float* t = target + 2 * from;
    bool ended = false;
    for (int i = 0; i < count; ++i) {
        std::int64_t i0 = static_cast<std::int64_t>(pos);
        float frac = static_cast<float>(pos - static_cast<double>(i0));
        std::int64_t i1 = i0 + 1;
        if (i1 >= length) {
            i1 = loop ? 0 : i0; // a loop reads across its seam; a one-time sound holds its last frame
        }
        gl += stepL;
        gr += stepR;
        if (stereo) {
            // Linear interpolation: position 10.25 takes three quarters of frame 10 and one
            // quarter of frame 11.
            float l = data[2 * i0] + (data[2 * i1] - data[2 * i0]) * frac;
            float r = data[2 * i0 + 1] + (data[2 * i1 + 1] - data[2 * i0 + 1]) * frac;
            t[2 * i] += l * gl;
            t[2 * i + 1] += r * gr;
        } else {
            float s = data[i0] + (data[i1] - data[i0]) * frac;
            t[2 * i] += s * gl;
            t[2 * i + 1] += s * gr;
        }
        pos += step;
        if (pos >= static_cast<double>(length)) {
            if (!loop) {
                ended = true;
                break;
            }
            // One step may be longer than the clip, so a single subtraction would not do: 23.5 in
            // a clip of 10 frames becomes 3.5, keeping the fraction.
            pos = std::fmod(pos, static_cast<double>(length));
        }
    }
    // Storing the targets themselves keeps rounding in the ramp from building up over blocks.
    v.GainL = targetL;
    v.GainR = targetR;
    v.Position = pos;
    if (ended) {
        v.Active = false;
        v.Clip = nullptr;
        // The release store comes after the clip is dropped and pairs with the acquire in
        // EndedGeneration. The slot number is the voice's offset in _voices.
        _ended[static_cast<std::size_t>(&v - _voices.data())].store(v.Generation, std::memory_order_release);
    }
}

void VoiceMixer::RenderBlock(float* out, int frames) {
    // Voices and child buses add to these buffers, so all must be zeroed before the first voice is
    // rendered.
    std::fill(_master.begin(), _master.begin() + 2 * frames, 0.0f);
    for (Graph* g : _graphs) {
        for (Bus& bus : g->Buses) {
            std::fill(bus.Buffer.begin(), bus.Buffer.begin() + 2 * frames, 0.0f);
        }
    }
    for (Voice& v : _voices) {
        if (v.Active) {
            RenderVoice(v, Target(_channels[v.Channel]), frames);
        }
    }
    for (Graph* g : _graphs) {
        // Children come after their parents, so going backwards sums every child before its parent.
        for (int i = static_cast<int>(g->Buses.size()) - 1; i >= 0; --i) {
            Bus& bus = g->Buses[i];
            float* b = bus.Buffer.data();
            // Set in each block, so a new cutoff and a changed sample rate both reach the filter.
            bus.Filter.SetCutoff(bus.Cutoff, _rate);
            bus.Filter.Process(b, frames);
            if (bus.Room) {
                bool on = bus.RoomMb > ReverbOff;
                // The reverb is cleared only on the change from off to on, before it processes its
                // first block.
                if (on && !bus.ReverbOn) {
                    bus.Room->Clear();
                }
                bus.ReverbOn = on;
                if (on) {
                    // Hundredths of a decibel to amplitude: 0 gives 1, -2000 gives 0.1.
                    bus.Room->Process(b, frames, std::pow(10.0f, bus.RoomMb / 2000.0f));
                }
            }
            // Gain follows the effects, so it scales the reverb too, and a parent receives its
            // children already scaled.
            ApplyGain(b, frames, bus.AppliedGain, bus.Gain);
            bus.AppliedGain = bus.Gain;
            // A parent must come before its child; anything else feeds the output.
            float* dest = bus.Parent >= 0 && bus.Parent < i
                              ? g->Buses[static_cast<std::size_t>(bus.Parent)].Buffer.data()
                              : _master.data();
            for (int k = 0; k < 2 * frames; ++k) {
                dest[k] += b[k];
            }
        }
    }
    ApplyGain(_master.data(), frames, _appliedListener, _listener);
    _appliedListener = _listener;
    for (int k = 0; k < 2 * frames; ++k) {
        out[k] = std::clamp(_master[k], -1.0f, 1.0f);
    }
    _mixed.fetch_add(frames, std::memory_order_acq_rel);
}

} // namespace pw::sound
