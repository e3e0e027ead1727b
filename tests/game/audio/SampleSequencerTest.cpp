/*
 * Checks SampleSequencer through the sound it produces and the state of its sources. The clip
 * holds a constant 0.1, so the level of a mixed frame tells how many sources sound in it. Offsets
 * given in seconds are turned into audio-clock frames, or the world is stepped past them before
 * the check.
 */
#include "AudioRig.h"

#include "game/audio/SampleSequencer.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

using test::AudioRig;
using test::Clip;

struct SequencerRig : AudioRig {
    SampleSequencer* Seq = nullptr;
    // The base has already run a frame with the manager. This object stays inactive until its
    // fields are set, so that its creation finds the final bufferSize; one more frame then runs
    // before a test touches sources.
    SequencerRig(int bufferSize, std::vector<SampleTrigger> sequence) {
        Object* o = T.Make("Sampler");
        o->SetActive(false);
        Seq = o->Add<SampleSequencer>();
        Seq->sample = Clip("pluck", 4.0, 0.1f);
        Seq->bufferSize = bufferSize;
        Seq->sequence = std::move(sequence);
        o->SetActive(true);
        T.Step(1);
    }
};

TEST(SampleSequencer, PlaysEachTriggerAtItsOffsetAndTransposition) {
    SequencerRig rig(3, {{0.0, 12.0f}, {0.25, 0.0f}, {0.5, -12.0f}});
    ASSERT_EQ(rig.Seq->sources.size(), 3u);
    // Taken before PlaySequence, because the offsets count from the audio time of that call.
    double t0 = rig.Engine.AudioTime();
    rig.Seq->PlaySequence();
    rig.T.StepSeconds(0.8);

    EXPECT_NEAR(rig.Seq->sources[0]->Pitch, 2.0f, 1e-4f); // an octave up
    EXPECT_FLOAT_EQ(rig.Seq->sources[1]->Pitch, 1.0f);
    EXPECT_NEAR(rig.Seq->sources[2]->Pitch, 0.5f, 1e-4f);
    const std::int64_t start = AudioRig::FrameAt(t0);
    // One, two, then three samples of 0.1 sounding (as clips keep them, to 16 bits).
    constexpr float Near = 4e-5f;
    // At pitch 2 the 4 s clip still lasts 2 s, so no source ends within the 0.8 s and each trigger
    // adds 0.1. The frame just before an offset shows that nothing starts early.
    EXPECT_NEAR(rig.At(start), 0.1f, Near);
    EXPECT_NEAR(rig.At(start + AudioRig::FrameAt(0.25) - 1), 0.1f, Near);
    EXPECT_NEAR(rig.At(start + AudioRig::FrameAt(0.25)), 0.2f, Near);
    EXPECT_NEAR(rig.At(start + AudioRig::FrameAt(0.5) - 1), 0.2f, Near);
    EXPECT_NEAR(rig.At(start + AudioRig::FrameAt(0.5)), 0.3f, Near);
}

TEST(SampleSequencer, SkipsATriggerThatFindsNoIdleSource) {
    SequencerRig rig(1, {{0.0, 12.0f}, {0.1, 0.0f}});
    // The only source is busy for 2 s at pitch 2, so the trigger at 0.1 s finds none idle; a
    // second voice would raise the last sample to 0.2.
    rig.Seq->PlaySequence();
    EXPECT_NEAR(rig.Seq->sources[0]->Pitch, 2.0f, 1e-4f);
    rig.T.StepSeconds(0.3);
    EXPECT_NEAR(rig.Last(), 0.1f, 1e-5f);
}

TEST(SampleSequencer, TakesTheSourcesAlreadyOnItsObject) {
    pw::test::TestWorld t;
    Object* o = t.Make("Sampler");
    o->Add<AudioSource>()->PlayOnCreate = false;
    o->SetActive(false);
    auto* seq = o->Add<SampleSequencer>();
    seq->bufferSize = 2;
    o->SetActive(true);
    t.Step(1);
    // The one source found on the object plus the two of bufferSize.
    EXPECT_EQ(seq->sources.size(), 3u);
}

TEST(SampleSequencer, TheSpaceBarPlaysTheSequence) {
    SequencerRig rig(2, {{0.0, 0.0f}});
    ASSERT_TRUE(rig.T.TheWorld.Get<Input>().LoadScriptText("0.1 key Space", "test"));
    rig.T.StepSeconds(0.05);
    EXPECT_FALSE(rig.Seq->sources[0]->IsPlaying());
    rig.T.StepSeconds(0.1);
    EXPECT_TRUE(rig.Seq->sources[0]->IsPlaying());
    EXPECT_FALSE(rig.Seq->sources[1]->IsPlaying());
}

} // namespace
} // namespace pw::game
