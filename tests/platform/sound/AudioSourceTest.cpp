/*
 * Checks when a source sounds, how loud, and when it counts as playing. Each test sets up a
 * source, starts it, steps the rig and reads the recorded output by absolute frame number at 48000
 * Hz. A step mixes 800 frames, so positions are taken from Now before the step that produces them.
 * Constant clips make levels and lengths easy to count, while ramps give neighbouring frames
 * different values and so reveal position. Kept turns a level into the 16-bit step the clip really
 * stores, which lets many comparisons be exact.
 */
#include "SoundTestKit.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

using test::ConstantClip;
using test::Kept;
using test::SoundRig;

TEST(AudioSource, ScheduledStartLandsOnTheExactSample) {
    // Offsets from the current clock frame: inside the next block, on a block edge (512), on a
    // frame edge (800) and inside a later frame.
    for (std::int64_t offset : {37, 512, 800, 1333}) {
        SoundRig rig;
        rig.T.Step(1);
        AudioSource* s = rig.Source(ConstantClip(0.5f, 2000));
        std::int64_t due = rig.Now() + offset;
        s->PlayAt(static_cast<double>(due) / 48000.0);
        EXPECT_TRUE(s->IsPlaying()) << "a scheduled source counts as playing";
        // Three steps cover 2400 frames, enough for the latest start at 1333.
        rig.T.Step(3);
        // Checking the frame before as well as the due frame catches a start that is one sample
        // early or late.
        EXPECT_EQ(rig.At(due - 1), 0.0f) << offset;
        EXPECT_EQ(rig.At(due), 0.5f) << offset;
    }
}

TEST(AudioSource, ALoopingSourceLoopsWithoutASeam) {
    SoundRig rig;
    std::vector<float> ramp(300);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        // The ramp starts at 1/301 rather than 0, so a silent frame at the loop point cannot pass
        // for the first sample.
        ramp[i] = Kept(static_cast<float>(i + 1) / 301.0f);
    }
    AudioSource* s = rig.Source(AudioClip::FromSamples("ramp", 48000, 1, ramp));
    s->Loop = true;
    std::int64_t start = rig.Now();
    s->Play();
    rig.T.Step(2);
    // 1600 frames are the whole two steps: five full passes of 300 and 100 frames of the sixth.
    for (std::int64_t k = 0; k < 1600; ++k) {
        ASSERT_EQ(rig.At(start + k), ramp[static_cast<std::size_t>(k % 300)]) << "frame " << k;
    }
    EXPECT_TRUE(s->IsPlaying());
}

TEST(AudioSource, PitchChangesHowLongAClipSounds) {
    struct Case {
        float Pitch;
        int ClipRate;
        // Frames is 4800 * (48000 / ClipRate) / Pitch, so half the pitch and half the clip rate
        // both give 9600. The 15 steps below mix 12000 frames, which lets the longest case finish.
        int Frames;
    } cases[] = {{1.0f, 48000, 4800}, {2.0f, 48000, 2400}, {0.5f, 48000, 9600}, {1.0f, 24000, 9600}};
    for (const Case& c : cases) {
        SoundRig rig;
        AudioSource* s = rig.Source(ConstantClip(0.5f, 4800, c.ClipRate));
        s->Pitch = c.Pitch;
        std::int64_t start = rig.Now();
        s->Play();
        rig.T.Step(15);
        EXPECT_EQ(rig.Sounding(start, rig.Now()), c.Frames) << "pitch " << c.Pitch << " at " << c.ClipRate;
        EXPECT_FALSE(s->IsPlaying());
    }
}

TEST(AudioSource, VolumeAndPanScaleTheChannels) {
    // Left and Right: the share of the clip's level on each side.
    struct Case {
        // Centre pan leaves both sides at full level, and panning turns down the far side by the
        // size of the pan: volume 0.5 with pan 0.5 gives 0.5 * (1 - 0.5) = 0.25 on the left and
        // 0.5 on the right. Volume is held to 0..1 and pan to -1..1, so a volume of 2 acts as 1
        // and a pan of 3 as 1.
        float Volume, Pan, Left, Right;
    } cases[] = {{1, 0, 1, 1}, {0.5f, 0.5f, 0.25f, 0.5f}, {1, -1, 1, 0}, {1, 3, 0, 1}, {2, 0, 1, 1},
                 {-1, 0, 0, 0}};
    const float level = Kept(0.8f);
    for (const Case& c : cases) {
        SoundRig rig;
        AudioSource* s = rig.Source(ConstantClip(0.8f, 4800));
        s->Volume = c.Volume;
        s->StereoPan = c.Pan;
        std::int64_t start = rig.Now();
        s->Play();
        rig.T.Step(1);
        EXPECT_FLOAT_EQ(rig.At(start + 400, 0), c.Left * level) << c.Volume << " " << c.Pan;
        EXPECT_FLOAT_EQ(rig.At(start + 400, 1), c.Right * level) << c.Volume << " " << c.Pan;
    }
}

TEST(AudioSource, PanningAStereoClipTurnsDownTheFarSide) {
    SoundRig rig;
    std::vector<float> frames;
    for (int i = 0; i < 1000; ++i) {
        frames.push_back(0.6f);
        frames.push_back(0.3f);
    }
    AudioSource* s = rig.Source(AudioClip::FromSamples("stereo", 48000, 2, frames));
    s->StereoPan = -0.5f;
    std::int64_t start = rig.Now();
    s->Play();
    rig.T.Step(1);
    // The left side keeps exactly its own level: nothing from the right channel is moved over to
    // it.
    EXPECT_FLOAT_EQ(rig.At(start + 10, 0), Kept(0.6f));
    EXPECT_FLOAT_EQ(rig.At(start + 10, 1), Kept(0.3f) * 0.5f);
}

TEST(AudioSource, AChangedVolumeReachesTheMixAtTheEndOfTheFrame) {
    SoundRig rig;
    AudioSource* s = rig.Source(ConstantClip(0.8f, 48000));
    s->Play();
    rig.T.Step(1);
    s->Volume = 0.25f;
    rig.T.Step(2);
    // The change glides over one block, then holds.
    EXPECT_FLOAT_EQ(rig.At(rig.Now() - 1), Kept(0.8f) * 0.25f);
}

TEST(AudioSource, StopSilencesAtOnce) {
    SoundRig rig;
    AudioSource* s = rig.Source(ConstantClip(0.5f, 100));
    s->Loop = true;
    s->Play();
    s->PlayOnce(ConstantClip(0.25f, 48000));
    rig.T.Step(1);
    ASSERT_TRUE(s->IsPlaying());
    // Neither sound would end by itself here: the main clip loops and the one-time clip has 48000
    // frames. The silence that follows therefore comes from Stop, which has to end both.
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    std::int64_t stopped = rig.Now();
    rig.T.Step(1);
    EXPECT_EQ(rig.Sounding(stopped, rig.Now()), 0);
}

TEST(AudioSource, OneTimeSoundsOverlapTheMainClipAndEachOther) {
    SoundRig rig;
    AudioSource* s = rig.Source(ConstantClip(0.1f, 100));
    s->Loop = true;
    s->Volume = 0.5f;
    std::int64_t start = rig.Now();
    s->Play();
    s->PlayOnce(ConstantClip(0.4f, 400), 0.5f); // 0.4 * 0.5 (volume) * 0.5 (scale)
    s->PlayOnce(ConstantClip(0.2f, 200));       // 0.2 * 0.5
    rig.T.Step(1);
    const float main = Kept(0.1f) * 0.5f;
    // The three positions see the one-time clips drop out in turn: at 100 both sound, at 300 the
    // 200-frame clip is over, and at 500 the 400-frame clip is too. The main clip is just 100
    // frames long but loops on beneath them.
    EXPECT_FLOAT_EQ(rig.At(start + 100), main + Kept(0.4f) * 0.25f + Kept(0.2f) * 0.5f);
    EXPECT_FLOAT_EQ(rig.At(start + 300), main + Kept(0.4f) * 0.25f);
    EXPECT_FLOAT_EQ(rig.At(start + 500), main);
    EXPECT_TRUE(s->IsPlaying());
}

TEST(AudioSource, IsPlayingCountsAOneTimeSoundUntilItEnds) {
    SoundRig rig;
    AudioSource* s = rig.Source(nullptr);
    s->PlayOnce(ConstantClip(0.5f, 1000));
    EXPECT_TRUE(s->IsPlaying());
    // Two steps mix 1600 frames, past the end of the 1000-frame clip.
    rig.T.Step(2);
    EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioSource, PauseHoldsThePlaceAndResumeGoesOn) {
    SoundRig rig;
    std::vector<float> ramp(4000);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = Kept(static_cast<float>(i + 1) / 4001.0f);
    }
    AudioSource* s = rig.Source(AudioClip::FromSamples("ramp", 48000, 1, ramp));
    s->Play();
    rig.T.Step(1);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    std::int64_t paused = rig.Now();
    rig.T.Step(1);
    EXPECT_EQ(rig.Sounding(paused, rig.Now()), 0);
    s->Resume();
    std::int64_t resumed = rig.Now();
    rig.T.Step(1);
    // One step played frames 0 to 799 before the pause, so playing goes on at 800. The paused step
    // must not move the position, or this would read ramp[1600].
    EXPECT_EQ(rig.At(resumed), ramp[800]);
    EXPECT_TRUE(s->IsPlaying());
}

TEST(AudioSource, ReplacingThePlayingClipStopsIt) {
    SoundRig rig;
    AudioSource* s = rig.Source(ConstantClip(0.5f, 48000));
    s->Play();
    rig.T.Step(1);
    s->Clip = ConstantClip(0.3f, 48000);
    EXPECT_FALSE(s->IsPlaying());
    // One step passes between the swap and the measurement, so silence is required from the
    // following step on.
    rig.T.Step(1);
    std::int64_t after = rig.Now();
    rig.T.Step(1);
    EXPECT_EQ(rig.Sounding(after, rig.Now()), 0);
}

TEST(AudioSource, FindsItsClipByTheExactNameOnly) {
    SoundRig rig;
    AudioSource* s = rig.Source(ConstantClip(0.5f, 10, 48000, "sfx_doorBuzzer"));
    // Wrong case, a trailing blank, a partial name and an empty name must all fail to match.
    for (const char* name : {"sfx_doorbuzzer", "sfx_doorBuzzer ", "doorBuzzer", ""}) {
        EXPECT_FALSE(s->HoldsClipNamed(name)) << '"' << name << '"';
    }
    EXPECT_TRUE(s->HoldsClipNamed("sfx_doorBuzzer"));
    s->Clip = AssetRef<AudioClip>();
    EXPECT_FALSE(s->HoldsClipNamed("sfx_doorBuzzer"));
}

TEST(AudioSource, PlaysWhenItBecomesActiveIfSoAndWarnsWhenPlayedInactive) {
    SoundRig rig;
    Object* o = rig.T.Make("Radio");
    o->SetActive(false);
    auto* s = o->Add<AudioSource>();
    s->Clip = ConstantClip(0.5f, 48000);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(
        rig.T.Log.Has(LogLevel::Warning, "AudioSource on Radio: cannot play while inactive or disabled"));
    // Becoming active starts the clip without another call to Play, and becoming inactive ends it.
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    o->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioSource, ADestroyedSourceFallsSilent) {
    SoundRig rig;
    AudioSource* s = rig.Source(ConstantClip(0.5f, 48000));
    s->Play();
    rig.T.Step(1);
    rig.T.TheWorld.Destroy(&s->GetObject());
    rig.T.Step(1); // destroyed at the end of this frame, before the mix
    // The clock has already moved past the last step, so going back 800 frames covers exactly what
    // that step mixed.
    std::int64_t gone = rig.Now() - 800;
    EXPECT_EQ(rig.Sounding(gone, rig.Now()), 0);
    // The engine must have let go of the voice too, not just mixed it at zero level.
    EXPECT_EQ(rig.Engine.PlayingVoiceCount(), 0);
}

} // namespace
} // namespace pw
