// The block-wise mixer against a plain frame-by-frame model of the same voices: resampling by
// linear interpolation, loops read across their seam, one-time sounds holding their last frame
// and ending, balance, gains ramped over a block, scheduled starts and the groups' low-pass.
#include "platform/sound/VoiceMixer.h"
#include "platform/sound/Effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace pw {
namespace {

using sound::ClipData;
using sound::Command;
using sound::MaxBlock;
using sound::VoiceMixer;

constexpr int Rate = 48000;

// Noise of 0.1..0.4 either way: neighbouring frames differ a lot, so a frame read one place off
// shows, and even a one-frame clip is loud enough to compare. On the 16-bit steps a clip keeps,
// so that the floats are exactly the clip's samples.
std::vector<float> Noise(int frames, int channels, unsigned seed) {
    // The seed fixes the sequence, so a failing comparison can be repeated exactly.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(0.1f, 0.4f);
    std::bernoulli_distribution negative(0.5);
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (float& s : samples) {
        s = static_cast<float>(ClipData::FromFloat(negative(random) ? -value(random) : value(random))) *
            ClipData::Unit;
    }
    return samples;
}

// Keeps the samples in the clip's own 16-bit form. Noise has already rounded them to those steps,
// so converting them back loses nothing the tests compare.
std::shared_ptr<ClipData> NoiseClip(int frames, int channels, int rate, unsigned seed) {
    auto clip = std::make_shared<ClipData>();
    clip->SampleRate = rate;
    clip->Channels = channels;
    clip->Frames = frames;
    for (float s : Noise(frames, channels, seed)) {
        clip->Samples.push_back(ClipData::FromFloat(s));
    }
    return clip;
}

// One case for the comparison: the clip to make and the settings of the channel that plays it. A
// StartFrame of -1 means at once; otherwise it is a frame on the mixer's clock.
struct VoiceSetup {
    std::string Name;
    int Frames = 1000;
    int Channels = 1;
    int ClipRate = Rate;
    float Pitch = 1.0f;
    bool Loop = false;
    float Pan = 0.0f;
    float Volume = 0.8f;
    std::int64_t StartFrame = -1;
    // Volume set before the second render call; a negative one keeps Volume.
    float LaterVolume = -1.0f;
};

// The model: one voice, frame by frame, with double positions and the gain moving across each
// block of the mixer from where it was to where it is set.
class ModelVoice {
public:
    ModelVoice(const VoiceSetup& setup, const ClipData& clip) : _setup(setup), _clip(clip) {
        // Clip frames moved per output frame. A 22050 Hz clip at pitch 1 moves 0.459375, a 96000
        // Hz clip at pitch 3 moves 6. A negative pitch is held at 0.
        _step = std::max(0.0, static_cast<double>(setup.Pitch) * clip.SampleRate / Rate);
    }

    // Adds one block to out, which the caller clears or shares between voices. Blocks must come in
    // clock order and be cut where the mixer cuts its own, because the gain ramp spans exactly one
    // block.
    void Render(float* out, std::int64_t blockStart, int frames, float volume) {
        if (_ended) {
            return;
        }
        int from = 0;
        // A start after this block leaves the voice untouched. Otherwise it begins at its offset:
        // with a start at 450, the first call (frames 0 to 299) is silent and the second, from
        // 300, begins at offset 150. Clearing _start lets later blocks play from their first
        // frame.
        if (_start >= 0) {
            if (_start >= blockStart + frames) {
                return;
            }
            from = _start > blockStart ? static_cast<int>(_start - blockStart) : 0;
            _start = -1;
        }
        // Balance only turns down the far side: at pan -0.5 the left stays at full volume and the
        // right gets half.
        double targetL = volume * std::min(1.0, 1.0 - _setup.Pan);
        double targetR = volume * std::min(1.0, 1.0 + _setup.Pan);
        // A new voice starts at its set gain; without this its first block would fade in from
        // zero.
        if (_fresh) {
            _gainL = targetL;
            _gainR = targetR;
            _fresh = false;
        }
        int count = frames - from;
        const std::int64_t length = _clip.Frames;
        const int ch = _clip.Channels;
        for (int i = 0; i < count; ++i) {
            auto i0 = static_cast<std::int64_t>(_pos);
            double frac = _pos - static_cast<double>(i0);
            // The neighbour to interpolate towards. After the last frame a loop reads frame 0,
            // across the seam, while a one-time sound holds its last frame.
            std::int64_t i1 = i0 + 1 < length ? i0 + 1 : (_setup.Loop ? 0 : i0);
            auto read = [&](int side) {
                double a = _clip.At(static_cast<std::size_t>(i0 * ch + side));
                double b = _clip.At(static_cast<std::size_t>(i1 * ch + side));
                return a + (b - a) * frac;
            };
            // Runs from 1/count to exactly 1 on the last frame, so the next block continues from
            // the target without a step. Going from 0.8 to 0.2 over 512 frames, the first frame
            // has 0.8 - 0.6/512, about 0.7988. In a block the voice starts inside, count covers
            // just the part that sounds.
            double t = static_cast<double>(i + 1) / count;
            double gl = _gainL + (targetL - _gainL) * t;
            double gr = _gainR + (targetR - _gainR) * t;
            out[2 * (from + i)] += static_cast<float>(read(0) * gl);
            // For a mono clip ch - 1 is 0, so both sides read the same sample.
            out[2 * (from + i) + 1] += static_cast<float>(read(ch - 1) * gr);
            _pos += _step;
            // Tested after the frame is written, so the frame that reaches the end still sounds.
            // 1500 frames at pitch 1.9 give 790 output frames, the last read at position 1499.1.
            if (_pos >= static_cast<double>(length)) {
                if (!_setup.Loop) {
                    _ended = true;
                    break;
                }
                // The remainder keeps the fraction, so the loop does not drift. Three frames at
                // pitch 2.5 are read at 0, 2.5, 2, 1.5, 1, 0.5 and then 0 again. It also holds for
                // a step longer than the clip.
                _pos = std::fmod(_pos, static_cast<double>(length));
            }
        }
        _gainL = targetL;
        _gainR = targetR;
    }
    bool Ended() const { return _ended; }
    // Call before the first Render; a negative start plays at once.
    void Schedule(std::int64_t start) { _start = start; }

private:
    VoiceSetup _setup;
    // Not owned: the clip must outlive the model.
    const ClipData& _clip;
    double _step = 1.0;
    double _pos = 0.0;
    double _gainL = 0.0;
    double _gainR = 0.0;
    std::int64_t _start = -1;
    bool _fresh = true;
    bool _ended = false;
};

// Carries the full settings of a channel, so a later change of volume sends the pitch, pan and
// loop again with it. Graph and bus -1 route the channel to no group. The default channel is the
// one PlayCommand uses, so the two pair up without arguments.
Command ChannelCommand(const VoiceSetup& setup, float volume, int graph = -1, int bus = -1, int channel = 3) {
    Command c;
    c.Type = Command::Kind::Channel;
    c.Channel = channel;
    c.Volume = volume;
    c.Pitch = setup.Pitch;
    c.Pan = setup.Pan;
    c.Loop = setup.Loop;
    c.GraphIndex = graph;
    c.BusIndex = bus;
    return c;
}

// The command carries a plain pointer, so the clip must stay alive while the mixer may play it.
// Generation 7 is the number the mixer is expected to give back through EndedGeneration once this
// voice has ended.
Command PlayCommand(const ClipData& clip, std::int64_t start, int voice = 5, int channel = 3) {
    Command c;
    c.Type = Command::Kind::Play;
    c.Voice = voice;
    c.Generation = 7;
    c.Channel = channel;
    c.Clip = &clip;
    c.StartFrame = start;
    c.Main = true;
    return c;
}

// Render calls of uneven sizes, some longer than a block, so seams and ends fall anywhere.
const std::vector<int> Calls = {300, 512, 1100, 77, 640, 1, 900};

TEST(VoiceMixer, MixesEveryKindOfVoiceAsTheFrameByFrameModelDoes) {
    const std::vector<VoiceSetup> setups = {
        {.Name = "looping at pitch 1", .Frames = 1000, .Loop = true},
        {.Name = "looping slower", .Frames = 777, .Pitch = 0.73f, .Loop = true},
        {.Name = "faster, ending inside a block", .Frames = 1500, .Pitch = 1.9f},
        {.Name = "stereo, panned left",
         .Frames = 1300,
         .Channels = 2,
         .Pitch = 1.27f,
         .Loop = true,
         .Pan = -0.5f},
        {.Name = "stereo ending", .Frames = 2100, .Channels = 2, .Pitch = 0.9f, .Pan = 0.7f},
        {.Name = "a 22050 Hz clip", .Frames = 900, .ClipRate = 22050},
        {.Name = "a loop shorter than a step", .Frames = 3, .Pitch = 2.5f, .Loop = true},
        {.Name = "a one-frame loop", .Frames = 1, .Loop = true},
        {.Name = "held at pitch 0", .Frames = 50, .Pitch = 0.0f},
        {.Name = "started inside a block", .Frames = 600, .Pitch = 1.1f, .StartFrame = 450},
        {.Name = "turned down after the first call",
         .Frames = 5000,
         .Pitch = 1.3f,
         .Loop = true,
         .LaterVolume = 0.2f},
        {.Name = "very high pitch", .Frames = 4000, .ClipRate = 96000, .Pitch = 3.0f, .Loop = true},
        {.Name = "stereo at a very high pitch, ending",
         .Frames = 9000,
         .Channels = 2,
         .ClipRate = 96000,
         .Pitch = 2.6f,
         .Pan = 0.3f},
    };
    for (std::size_t n = 0; n < setups.size(); ++n) {
        const VoiceSetup& s = setups[n];
        SCOPED_TRACE(s.Name);
        auto clip = NoiseClip(s.Frames, s.Channels, s.ClipRate, static_cast<unsigned>(n + 1));
        // A fresh mixer for each case puts its clock at 0, in step with the local clock, and
        // leaves no voice of the case before.
        VoiceMixer mixer(Rate);
        ModelVoice model(s, *clip);
        model.Schedule(s.StartFrame);
        // The settings go in ahead of the play, so the voice starts with its own pitch, pan and
        // volume.
        ASSERT_TRUE(mixer.Post(ChannelCommand(s, s.Volume)));
        ASSERT_TRUE(mixer.Post(PlayCommand(*clip, s.StartFrame)));
        std::int64_t clock = 0;
        double worst = 0.0;
        double loudest = 0.0;
        for (std::size_t call = 0; call < Calls.size(); ++call) {
            float volume = call > 0 && s.LaterVolume >= 0.0f ? s.LaterVolume : s.Volume;
            // Sent once, between the first two calls. The mixer must then glide over the first
            // block of the second call, as the model does when its volume argument changes.
            if (call == 1 && s.LaterVolume >= 0.0f) {
                ASSERT_TRUE(mixer.Post(ChannelCommand(s, volume)));
            }
            int frames = Calls[call];
            std::vector<float> got(static_cast<std::size_t>(2 * frames));
            mixer.Render(got.data(), frames);
            std::vector<float> want(got.size(), 0.0f);
            // Cuts the call into blocks from its own start, with a short one at the end: with
            // blocks of 512, a call of 1100 frames becomes 512, 512 and 76.
            for (int done = 0; done < frames; done += MaxBlock) {
                int block = std::min(MaxBlock, frames - done);
                model.Render(want.data() + 2 * done, clock + done, block, volume);
            }
            for (std::size_t i = 0; i < got.size(); ++i) {
                worst = std::max(worst, static_cast<double>(std::fabs(got[i] - want[i])));
                loudest = std::max(loudest, static_cast<double>(std::fabs(want[i])));
            }
            clock += frames;
        }
        // The model works in doubles and the block-wise mixer gives floats, so the two may differ
        // by rounding, though not by a frame read one place off.
        EXPECT_LT(worst, 1e-3);
        EXPECT_GT(loudest, 0.05); // the comparison saw sound, not two silences
        // Checked both ways: a one-time sound that ran out must be reported, while a loop, or a
        // voice held at pitch 0 that never moves, must not be.
        EXPECT_EQ(mixer.EndedGeneration(5) == 7, model.Ended());
    }
}

// A second-order Butterworth low-pass in double precision, transposed direct form II.
struct ModelLowPass {
    double B0, B1, B2, A1, A2;
    double Z1[2] = {0, 0};
    double Z2[2] = {0, 0};
    explicit ModelLowPass(double hz) {
        double w0 = 2.0 * std::numbers::pi * hz / Rate;
        // Dividing by the square root of 2 gives the Butterworth response, flat below the cutoff.
        // The coefficients are divided by a0, so Step needs no division, and they let a constant
        // signal through unchanged: the sum of the B terms equals 1 + A1 + A2.
        double alpha = std::sin(w0) / std::numbers::sqrt2;
        double a0 = 1.0 + alpha;
        B0 = (1.0 - std::cos(w0)) / 2.0 / a0;
        B1 = (1.0 - std::cos(w0)) / a0;
        B2 = B0;
        A1 = -2.0 * std::cos(w0) / a0;
        A2 = (1.0 - alpha) / a0;
    }
    // Call once per sample, in order, with the side's own state. Z1 must be updated before Z2,
    // since it needs the Z2 of the previous sample.
    double Step(int side, double x) {
        double y = B0 * x + Z1[side];
        Z1[side] = B1 * x - A1 * y + Z2[side];
        Z2[side] = B2 * x - A2 * y;
        return y;
    }
};

// Master (volume 0.5) holds A (low-pass 3000 Hz, volume 0.8) and B (2000 Hz); A holds A1 (1500 Hz)
// and A2 (900 Hz). Voices play into A1, A2, B and A itself.
TEST(VoiceMixer, GroupsLowPassAndScaleTheirVoicesAndChildrenAsTheModelDoes) {
    struct Group {
        int Parent;
        float Cutoff;
        float Gain;
    };
    // Index 0 is the master, then A, A1, A2 and B. A parent stands before its children, and the
    // loop that sums the groups depends on this.
    const std::vector<Group> groups = {{-1, sound::OpenCutoff, 0.5f},
                                       {0, 3000.0f, 0.8f},
                                       {1, 1500.0f, 1.0f},
                                       {1, 900.0f, 1.0f},
                                       {0, 2000.0f, 1.0f}};
    VoiceMixer mixer(Rate);
    sound::Graph graph;
    graph.Buses.resize(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        sound::Bus& bus = graph.Buses[g];
        bus.Parent = groups[g].Parent;
        bus.Cutoff = groups[g].Cutoff;
        bus.Gain = groups[g].Gain;
        // The gain counts as already reached, so the first block does not glide to it; the model
        // uses a constant gain from the first frame.
        bus.AppliedGain = groups[g].Gain;
        bus.Buffer.assign(2 * MaxBlock, 0.0f);
    }
    Command add;
    add.Type = Command::Kind::AddGraph;
    // Passed by pointer, so the graph must live as long as the mixer renders. It is the first one
    // added, which makes it graph 0 in the channel commands below.
    add.NewGraph = &graph;
    ASSERT_TRUE(mixer.Post(add));

    // Voice v plays into group voiceGroups[v]: A1, A2, B and A.
    const std::vector<int> voiceGroups = {2, 3, 4, 1};
    std::vector<std::shared_ptr<ClipData>> clips;
    std::vector<ModelVoice> models;
    for (std::size_t v = 0; v < voiceGroups.size(); ++v) {
        VoiceSetup s{.Name = "voice",
                     .Frames = 2000 + 300 * static_cast<int>(v),
                     .Channels = 1 + static_cast<int>(v % 2),
                     .Pitch = 0.8f + 0.3f * static_cast<float>(v),
                     .Loop = true,
                     .Pan = 0.3f,
                     .Volume = 0.6f};
        clips.push_back(NoiseClip(s.Frames, s.Channels, Rate, 40 + static_cast<unsigned>(v)));
        // The model refers to the ClipData itself, which stays where it is when the clips vector
        // grows and moves its shared pointers.
        models.emplace_back(s, *clips.back());
        // Channels 10 to 13 and voices 20 to 23, so that no voice shares its settings or its slot
        // with another.
        int channel = 10 + static_cast<int>(v);
        ASSERT_TRUE(mixer.Post(ChannelCommand(s, s.Volume, 0, voiceGroups[v], channel)));
        ASSERT_TRUE(mixer.Post(PlayCommand(*clips.back(), -1, 20 + static_cast<int>(v), channel)));
    }
    std::vector<ModelLowPass> filters;
    for (const Group& g : groups) {
        // The master gets a filter too, never stepped, to keep filters and groups under the same
        // index.
        filters.emplace_back(g.Cutoff);
    }

    std::int64_t clock = 0;
    double worst = 0.0;
    double loudest = 0.0;
    for (int frames : Calls) {
        std::vector<float> got(static_cast<std::size_t>(2 * frames));
        mixer.Render(got.data(), frames);
        // Each voice alone, then each group's input: its voices and its children's outputs.
        std::vector<std::vector<float>> input(groups.size(), std::vector<float>(got.size(), 0.0f));
        for (std::size_t v = 0; v < models.size(); ++v) {
            // Rendered into a buffer of its own and then added to the group's input, at the volume
            // its channel was given.
            std::vector<float> voice(got.size(), 0.0f);
            for (int done = 0; done < frames; done += MaxBlock) {
                models[v].Render(voice.data() + 2 * done, clock + done, std::min(MaxBlock, frames - done),
                                 0.6f);
            }
            for (std::size_t i = 0; i < voice.size(); ++i) {
                input[static_cast<std::size_t>(voiceGroups[v])][i] += voice[i];
            }
        }
        std::vector<double> master(got.size(), 0.0);
        // From last to first, so a group has received its children's output before it is filtered:
        // B, A2, A1, A, master. The other way round, A would be filtered before A1 and A2 had
        // reached it.
        for (int g = static_cast<int>(groups.size()) - 1; g >= 0; --g) {
            auto k = static_cast<std::size_t>(g);
            for (std::size_t i = 0; i < got.size(); ++i) {
                double x = input[k][i];
                // Filter first, then gain. A voice in A1 passes two filters and ends at 1.0 * 0.8
                // * 0.5 = 0.4 of its level, one in B passes one filter and ends at 0.5. The master
                // is open and skips filtering. Samples are interleaved, so i % 2 picks the side
                // whose state is used.
                double y = groups[k].Gain * (g == 0 ? x : filters[k].Step(static_cast<int>(i % 2), x));
                if (groups[k].Parent >= 0) {
                    input[static_cast<std::size_t>(groups[k].Parent)][i] += static_cast<float>(y);
                } else {
                    master[i] += y;
                }
            }
        }
        for (std::size_t i = 0; i < got.size(); ++i) {
            worst = std::max(worst, std::fabs(got[i] - master[i]));
            loudest = std::max(loudest, std::fabs(master[i]));
        }
        clock += frames;
    }
    EXPECT_LT(worst, 1e-3);
    EXPECT_GT(loudest, 0.05);
}

// The filter gives the same sound whether the two sides come interleaved or held apart, and
// that sound is the model's.
TEST(LowPass, InterleavedAndSeparateSidesFilterAlikeAndMatchTheModel) {
    // Left untouched as the model's input, since the filters work in place.
    const std::vector<float> noise = Noise(2000, 2, 5);
    std::vector<float> interleaved = noise;
    std::vector<float> left(2000);
    std::vector<float> right(2000);
    for (int i = 0; i < 2000; ++i) {
        left[static_cast<std::size_t>(i)] = interleaved[static_cast<std::size_t>(2 * i)];
        right[static_cast<std::size_t>(i)] = interleaved[static_cast<std::size_t>(2 * i + 1)];
    }
    sound::LowPass a;
    sound::LowPass b;
    a.SetCutoff(700.0f, Rate);
    b.SetCutoff(700.0f, Rate);
    // In two calls, so the state carries over.
    a.Process(interleaved.data(), 1234);
    // Interleaved data has two floats per frame, hence the doubled offset; the length stays in
    // frames.
    a.Process(interleaved.data() + 2 * 1234, 2000 - 1234);
    // Cut at frame 700 rather than 1234, so a result that depended on where the calls are split
    // would also show up here.
    b.Process(left.data(), right.data(), 700);
    b.Process(left.data() + 700, right.data() + 700, 1300);
    ModelLowPass model(700.0);
    double worst = 0.0;
    for (int i = 0; i < 2000; ++i) {
        auto k = static_cast<std::size_t>(i);
        // The two layouts must agree exactly, while the double-precision model only has to come
        // close.
        EXPECT_EQ(interleaved[2 * k], left[k]) << i;
        EXPECT_EQ(interleaved[2 * k + 1], right[k]) << i;
        worst = std::max(worst, std::fabs(left[k] - model.Step(0, noise[2 * k])));
        worst = std::max(worst, std::fabs(right[k] - model.Step(1, noise[2 * k + 1])));
    }
    EXPECT_LT(worst, 1e-4);
}

// Filters run side by side give each buffer exactly what running them one by one gives, with any
// number of them, open ones among them, and block lengths that are not a multiple of four.
TEST(LowPass, FiltersRunTogetherSoundExactlyAsEachAlone) {
    const std::vector<float> cutoffs = {400.0f, sound::OpenCutoff, 1200.0f, 2500.0f, 5000.0f, 800.0f,
                                        9000.0f};
    // Counts from 1 to 7 take the filters from the front of the list, so the open one joins from a
    // count of 2 on.
    for (int count = 1; count <= static_cast<int>(cutoffs.size()); ++count) {
        SCOPED_TRACE(count);
        std::vector<sound::LowPass> together(static_cast<std::size_t>(count));
        std::vector<sound::LowPass> alone(static_cast<std::size_t>(count));
        std::vector<std::vector<float>> a(static_cast<std::size_t>(count));
        std::vector<std::vector<float>> b(static_cast<std::size_t>(count));
        // These arrays of pointers refer to filters and buffers in vectors that have their full
        // size already, so nothing moves while they are in use.
        std::vector<sound::LowPass*> filters;
        std::vector<float*> lefts;
        std::vector<float*> rights;
        for (std::size_t f = 0; f < together.size(); ++f) {
            together[f].SetCutoff(cutoffs[f], Rate);
            alone[f].SetCutoff(cutoffs[f], Rate);
            // One buffer holds both sides: the left in its first 1000 floats and the right in the
            // next 1000.
            a[f] = Noise(2 * 1000, 1, 70 + static_cast<unsigned>(f));
            b[f] = a[f];
            filters.push_back(&together[f]);
            lefts.push_back(a[f].data());
            rights.push_back(a[f].data() + 1000);
        }
        // Two calls of 515 and 485 frames: the state carries over between them as well.
        for (int offset : {0, 515}) {
            // 515 leaves three frames over after groups of four and 485 leaves one, so both calls
            // end in an incomplete group.
            int frames = offset == 0 ? 515 : 485;
            std::vector<float*> l;
            std::vector<float*> r;
            for (std::size_t f = 0; f < together.size(); ++f) {
                l.push_back(lefts[f] + offset);
                r.push_back(rights[f] + offset);
                // The reference run filters its own copy of the same noise, with its own state and
                // the same two cuts.
                alone[f].Process(b[f].data() + offset, b[f].data() + 1000 + offset, frames);
            }
            sound::LowPass::ProcessTogether(filters.data(), l.data(), r.data(), count, frames);
        }
        for (std::size_t f = 0; f < together.size(); ++f) {
            EXPECT_EQ(a[f], b[f]) << "filter " << f;
        }
    }
}

// The reverb's delay lines come round at different frames; however the frames are cut into calls,
// and whichever way the sides are laid out, the sound is the same.
TEST(Reverb, SoundsTheSameInAnyCutOfCallsAndEitherLayout) {
    constexpr int Frames = 6000;
    const std::vector<float> input = Noise(Frames, 2, 11);
    sound::Reverb whole(Rate, 1.2f);
    std::vector<float> once = input;
    // The reference: all frames in one interleaved call.
    whole.Process(once.data(), Frames, 0.6f);

    sound::Reverb cut(Rate, 1.2f);
    std::vector<float> left(Frames);
    std::vector<float> right(Frames);
    for (int i = 0; i < Frames; ++i) {
        left[static_cast<std::size_t>(i)] = input[static_cast<std::size_t>(2 * i)];
        right[static_cast<std::size_t>(i)] = input[static_cast<std::size_t>(2 * i + 1)];
    }
    int done = 0;
    // These pieces add up to 4000 frames, from a single frame to 1400 at a time; the call after
    // the loop takes the remaining 2000.
    for (int n : {1, 7, 300, 1115, 2, 512, 1400, 663}) {
        cut.Process(left.data() + done, right.data() + done, n, 0.6f);
        done += n;
    }
    cut.Process(left.data() + done, right.data() + done, Frames - done, 0.6f);
    double wet = 0.0;
    for (int i = 0; i < Frames; ++i) {
        auto k = static_cast<std::size_t>(i);
        // Stops at the first frame that differs, as the feedback would carry the difference into
        // the frames after it.
        ASSERT_EQ(once[2 * k], left[k]) << i;
        ASSERT_EQ(once[2 * k + 1], right[k]) << i;
        // The largest change made to the left side. Two reverbs that passed the input straight
        // through would also agree with each other, so the check below needs it.
        wet = std::max(wet, static_cast<double>(std::fabs(left[k] - input[2 * k])));
    }
    EXPECT_GT(wet, 0.01); // the reverb added something
}

} // namespace
} // namespace pw
