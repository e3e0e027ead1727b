// What the sound engine does when the mixer's command queue is full, and what the mixer does with
// commands that carry bad indexes.
#include "SoundTestKit.h"

#include "platform/sound/Effects.h"
#include "platform/sound/VoiceMixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pw {
namespace {

using test::ConstantClip;
using test::Kept;
using test::SoundRig;

// A rig whose queue takes only a few commands between two mixed blocks.
struct TinyQueueRig : SoundRig {
    explicit TinyQueueRig(std::size_t size) { EXPECT_TRUE(Engine.SetQueueSize(size)); }
    // Fills the queue with listener changes that end at volume 1.
    void FillQueue(int commands) {
        for (int i = commands - 1; i >= 0; --i) {
            Engine.SetListenerVolume(1.0f - 0.01f * static_cast<float>(i));
        }
    }
};

TEST(FullQueue, APlayTheQueueDidNotTakeDoesNotPlayAndLeavesNoVoiceBusy) {
    TinyQueueRig rig(4);
    auto blip = ConstantClip(0.1f, 100);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 6; ++i) {
        sources.push_back(rig.Source(blip, "Speaker " + std::to_string(i)));
    }
    for (AudioSource* s : sources) {
        s->Play(); // each posts its channel's settings and its play: the queue takes two sources
    }
    EXPECT_TRUE(sources[1]->IsPlaying());
    EXPECT_FALSE(sources[2]->IsPlaying());
    EXPECT_FALSE(sources[5]->IsPlaying());
    EXPECT_TRUE(rig.T.Log.Has(LogLevel::Warning,
                              "SoundEngine: the mixer is not keeping up; sound changes are dropped"));
    rig.T.Step(10);
    EXPECT_EQ(rig.Engine.PlayingVoiceCount(), 0);
    for (AudioSource* s : sources) {
        EXPECT_FALSE(s->IsPlaying()) << s->GetObject().Name();
    }
    // Once the queue has room again, the source plays.
    sources[5]->Play();
    EXPECT_TRUE(sources[5]->IsPlaying());
    std::int64_t start = rig.Now();
    rig.T.Step(1);
    EXPECT_NEAR(rig.At(start + 10), Kept(0.1f), 1e-6f);
}

TEST(FullQueue, AStopTheQueueDidNotTakeKeepsTheClipAliveUntilTheMixerHasSeenIt) {
    TinyQueueRig rig(4);
    auto hum = ConstantClip(0.25f, 48000, 48000, "hum");
    std::weak_ptr<const sound::ClipData> data = hum->Data();
    AudioSource* s = rig.Source(hum);
    s->Loop = true;
    s->Play();
    rig.T.Step(1);
    ASSERT_TRUE(s->IsPlaying());

    rig.FillQueue(4);
    s->Stop(); // not taken: it waits for room
    s->Clip = AssetRef<AudioClip>();
    hum.reset();
    EXPECT_FALSE(s->IsPlaying());

    std::int64_t first = rig.Now();
    rig.T.Step(1); // the mixer still plays the voice in this frame, so its data must live
    EXPECT_FALSE(data.expired());
    EXPECT_GT(rig.Sounding(first, rig.Now()), 0);

    std::int64_t second = rig.Now();
    rig.T.Step(1); // the stop goes out first; this frame is silent and the data is let go
    EXPECT_EQ(rig.Sounding(second, rig.Now()), 0);
    EXPECT_TRUE(data.expired());
    EXPECT_EQ(rig.Engine.PlayingVoiceCount(), 0);
}

TEST(FullQueue, SettingsTheQueueDidNotTakeAreSentAgain) {
    TinyQueueRig rig(2);
    AudioSource* s = rig.Source(ConstantClip(0.5f, 48000));
    s->Loop = true;
    s->Play();
    rig.T.Step(1);
    rig.FillQueue(2);
    rig.Engine.SetListenerVolume(0.5f); // not taken
    s->Volume = 0.5f;                   // its sync at the end of the frame is not taken either
    rig.T.Step(3);
    EXPECT_NEAR(rig.At(rig.Now() - 1), 0.5f * 0.5f * 0.5f, 1e-5f);
}

TEST(FullQueue, AClosedChannelWhoseStopWaitsIsNotHandedOutBeforeTheStopGoesOut) {
    TinyQueueRig rig(4);
    AudioSource* s = rig.Source(ConstantClip(0.25f, 48000));
    s->Loop = true;
    s->Play();
    rig.T.Step(1);
    rig.FillQueue(4);
    rig.T.TheWorld.DestroyImmediate(&s->GetObject()); // its channel's stop waits
    AudioSource* next = rig.Source(ConstantClip(0.125f, 48000));
    next->Loop = true;
    next->Play(); // not taken while the stop waits
    rig.T.Step(1);
    next->Play();
    std::int64_t start = rig.Now();
    rig.T.Step(1);
    EXPECT_NEAR(rig.At(start + 10), 0.125f, 1e-6f); // the new source alone, not the old hum
}

TEST(VoiceMixer, CommandsWithBadIndexesDoNothing) {
    sound::ClipData clip;
    clip.Frames = 64;
    clip.Samples.assign(64, sound::ClipData::FromFloat(0.5f));
    sound::Graph graph;
    graph.Buses.resize(1);
    graph.Buses[0].Parent = 5; // a parent that does not come before it feeds the output
    graph.Buses[0].Buffer.assign(sound::MaxBlock * 2, 0.0f);

    sound::Command bad[9];
    bad[0].Type = sound::Command::Kind::Play; // voice out of range
    bad[0].Voice = sound::MaxVoices;
    bad[0].Clip = &clip;
    bad[1] = bad[0];
    bad[1].Voice = -1;
    bad[2] = bad[0]; // channel out of range
    bad[2].Voice = 0;
    bad[2].Channel = sound::MaxChannels;
    bad[3].Type = sound::Command::Kind::StopVoice;
    bad[3].Voice = 1 << 20;
    bad[4].Type = sound::Command::Kind::Channel;
    bad[4].Channel = -7;
    bad[5].Type = sound::Command::Kind::Bus; // bus out of range in a graph that exists
    bad[5].GraphIndex = 0;
    bad[5].BusIndex = 3;
    bad[6] = bad[5];
    bad[6].BusIndex = -1;
    bad[7] = bad[5];
    bad[7].GraphIndex = 9;
    bad[8].Type = sound::Command::Kind::AddGraph; // nothing to add

    sound::VoiceMixer mixer(48000, 64);
    sound::Command add;
    add.Type = sound::Command::Kind::AddGraph;
    add.NewGraph = &graph;
    ASSERT_TRUE(mixer.Post(add));
    for (const sound::Command& c : bad) {
        ASSERT_TRUE(mixer.Post(c));
    }
    std::vector<float> out(2 * 256, 1.0f);
    mixer.Render(out.data(), 256);
    for (float v : out) {
        ASSERT_EQ(v, 0.0f);
    }
    EXPECT_EQ(mixer.Applied(), 10u);

    // A good play on the same mixer still sounds, through the bus with the bad parent.
    sound::Command route;
    route.Type = sound::Command::Kind::Channel;
    route.Channel = 0;
    route.GraphIndex = 0;
    route.BusIndex = 0;
    sound::Command play;
    play.Type = sound::Command::Kind::Play;
    play.Clip = &clip;
    ASSERT_TRUE(mixer.Post(route));
    ASSERT_TRUE(mixer.Post(play));
    mixer.Render(out.data(), 32);
    EXPECT_FLOAT_EQ(out[2 * 16], 0.5f);
}

TEST(VoiceMixer, AFullQueueRefusesTheCommand) {
    sound::VoiceMixer mixer(48000, 3); // rounded up to 4
    sound::Command c;
    c.Type = sound::Command::Kind::Listener;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(mixer.Post(c)) << i;
    }
    EXPECT_FALSE(mixer.Post(c));
    std::vector<float> out(2 * 8);
    mixer.Render(out.data(), 8);
    EXPECT_TRUE(mixer.Post(c));
}

// Feedback decaying after a sound never leaves subnormal numbers in the state or the output.
TEST(Effects, TheLowPassAndTheReverbDecayToExactSilenceWithoutSubnormals) {
    auto run = [](const std::function<void(float*, int)>& process) {
        std::vector<float> block(2 * 512, 0.0f);
        block[0] = 1.0f;
        block[1] = -1.0f;
        int subnormals = 0;
        for (int b = 0; b < 48000 * 8 / 512; ++b) {
            process(block.data(), 512);
            for (float v : block) {
                subnormals += std::fpclassify(v) == FP_SUBNORMAL ? 1 : 0;
            }
            std::fill(block.begin(), block.end(), 0.0f);
        }
        process(block.data(), 512);
        bool silent = std::all_of(block.begin(), block.end(), [](float v) { return v == 0.0f; });
        return std::make_pair(subnormals, silent);
    };
    sound::LowPass filter;
    filter.SetCutoff(800.0f, 48000);
    auto [filterSubnormals, filterSilent] = run([&](float* s, int n) { filter.Process(s, n); });
    EXPECT_EQ(filterSubnormals, 0);
    EXPECT_TRUE(filterSilent);

    sound::Reverb room(48000, 0.2f);
    auto [roomSubnormals, roomSilent] = run([&](float* s, int n) { room.Process(s, n, 1.0f); });
    EXPECT_EQ(roomSubnormals, 0);
    EXPECT_TRUE(roomSilent);
}

} // namespace
} // namespace pw
