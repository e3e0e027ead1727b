/*
 * Checks SceneMusic by what reaches the audio side: which sources play and with what settings,
 * what the mixer parameters read, and at which sample sound begins. A test puts the component on
 * an object, fills its public lists, calls it and then looks at the rig, stepping time only where
 * the result needs it. SyncedMixSetter is tested here too because it drives the same sync
 * parameters. The last test runs both components in a plain world with no audio manager.
 */
#include "AudioRig.h"

#include "game/audio/SceneMusic.h"
#include "game/audio/SyncedMixSetter.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

using test::AudioRig;
using test::Clip;

AudioEvent Entry(const std::shared_ptr<AudioClip>& clip, float volume, AudioMixerGroup group = {}) {
    AudioEvent e;
    e.eventClip = clip;
    e.volume = volume;
    e.group = std::move(group);
    return e;
}

TEST(SceneMusic, SyncedLayersStartOnTheSameScheduledSampleHalfASecondAhead) {
    AudioRig rig;
    auto* music = rig.T.Make("Music")->Add<SceneMusic>();
    music->syncedLayers = {Clip("layer1", 3.0, 0.1f), Clip("layer2", 3.0, 0.2f), Clip("layer3", 3.0, 0.3f)};
    rig.T.StepSeconds(0.3);
    // Taken before the call, because the expected start is counted from the moment of the call: t0
    // + 0.5 s.
    double t0 = rig.Engine.AudioTime();
    music->StartSyncedMusic();
    rig.T.StepSeconds(1.0);

    const std::int64_t start = AudioRig::FrameAt(t0 + 0.5);
    // The search begins at t0, so a layer that sounded early would be found before the expected
    // frame and fail the test.
    EXPECT_EQ(rig.FirstSounding(AudioRig::FrameAt(t0)), start);
    // All three layers sound from that very sample on.
    EXPECT_NEAR(rig.At(start), 0.6f, 1e-5f);
    // The layers add up: 0.1 + 0.2 + 0.3 = 0.6. A layer that came in late would leave a smaller
    // sum at the first sample.
    EXPECT_NEAR(rig.At(start + 1000), 0.6f, 1e-5f);
    for (int i = 1; i <= 3; ++i) {
        std::vector<AudioSource*> layer = rig.PlayingMusic("layer" + std::to_string(i));
        ASSERT_EQ(layer.size(), 1u);
        EXPECT_EQ(layer[0]->OutputGroup.Name(), "Sync " + std::to_string(i));
        EXPECT_TRUE(layer[0]->Loop);
    }
}

TEST(SceneMusic, SendMusicPlaysEveryEntryWithTheName) {
    AudioRig rig;
    auto* music = rig.T.Make("Music")->Add<SceneMusic>();
    auto theme = Clip("theme");
    // The two entries share one clip but differ in volume and group, so the test can tell their
    // sources apart.
    music->musicClips = {Entry(theme, 0.5f, rig.Group("Music")), Entry(Clip("other"), 1.0f),
                         Entry(theme, 0.25f)};
    music->SendMusic("theme");
    std::vector<AudioSource*> playing = rig.PlayingMusic();
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_FLOAT_EQ(playing[0]->Volume, 0.5f);
    EXPECT_EQ(playing[0]->OutputGroup.Name(), "Music");
    EXPECT_FLOAT_EQ(playing[1]->Volume, 0.25f);
    // Names are matched by case: "Theme" finds no entry and the count stays at 2.
    music->SendMusic("Theme");
    EXPECT_EQ(rig.PlayingMusic().size(), 2u);
}

TEST(SceneMusic, ForwardsToTheAudioManager) {
    AudioRig rig;
    auto* music = rig.T.Make("Music")->Add<SceneMusic>();
    music->musicClips = {Entry(Clip("theme"), 1.0f)};
    music->SendMusic("theme");
    music->StopMusic("theme");
    EXPECT_TRUE(rig.PlayingMusic().empty());

    music->LFOAssign("lfoVolume", 3.0f, 0.2f);
    EXPECT_TRUE(rig.Manager->lfoSwitch);
    EXPECT_EQ(rig.Manager->lfoParam, "lfoVolume");
    EXPECT_FLOAT_EQ(rig.Manager->lfoFreq, 3.0f);
    EXPECT_FLOAT_EQ(rig.Manager->lfoDepth, 0.2f);
    music->LFODeactivate();
    EXPECT_FALSE(rig.Manager->lfoSwitch);

    music->FadeParameter("sync1vol", -40.0f, 10.0f);
    music->ResetParameter("sync1vol", 0.0f);
    // No time is stepped between the two calls, so the value stands at the fade's target long
    // before its 10 s have run.
    EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("sync1vol"), -40.0f);

    auto* setter = rig.T.Make("Mix")->Add<SyncedMixSetter>();
    setter->a1 = -3.0f;
    setter->a4 = -9.0f;
    setter->duration = 0.5f;
    setter->Set();
    // Steps 0.1 s past the setter's 0.5 s duration, so the values read below are final.
    rig.T.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("sync1vol"), -3.0f);
    EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("sync2vol"), 0.0f);
    EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("sync4vol"), -9.0f);
}

TEST(SceneMusic, DoesNothingWithoutAnAudioManager) {
    pw::test::TestWorld t;
    auto* music = t.Make("Music")->Add<SceneMusic>();
    music->musicClips = {Entry(Clip("theme"), 1.0f)};
    music->syncedLayers = {Clip("layer")};
    auto* setter = t.Make("Mix")->Add<SyncedMixSetter>();
    music->SendMusic("theme");
    music->StartSyncedMusic();
    music->StopAllMusic(1.0f);
    music->SetSyncedMix(0, 0, 0, 0, 1);
    music->LFOAssign("x", 1, 1);
    music->LFODeactivate();
    setter->Set();
    t.Step(2);
    EXPECT_TRUE(t.Log.Lines.empty());
    EXPECT_TRUE(t.TheWorld.FindAll<AudioSource>().empty());
}

} // namespace
} // namespace pw::game
