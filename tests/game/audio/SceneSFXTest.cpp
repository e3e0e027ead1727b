/*
 * Checks SceneSFX by sending effects and ambience from its lists and reading the sources the audio
 * manager then plays. Most tests use SfxRig, which adds the component to the common audio rig.
 * They set entries whose volume, loop flag or group differ from what is expected, so that a value
 * taken over by mistake shows up. The last test repeats the calls in a world without an audio
 * manager, where they must have no effect.
 */
#include "AudioRig.h"

#include "game/audio/SceneSFX.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

using test::AudioRig;
using test::Clip;

AudioEvent Entry(const std::shared_ptr<AudioClip>& clip, float volume, bool loop = false,
                 AudioMixerGroup group = {}) {
    AudioEvent e;
    e.eventClip = clip;
    e.volume = volume;
    e.loop = loop;
    e.group = std::move(group);
    return e;
}

struct SfxRig : AudioRig {
    // The initialiser uses T from the base class, which is constructed before this member.
    SceneSFX* Sfx = T.Make("Effects")->Add<SceneSFX>();
};

TEST(SceneSFX, SendersPlayTheFirstEntryWithTheName) {
    SfxRig rig;
    auto door = Clip("door");
    // Both entries carry the name "door". Only the first has volume 0.6, looping and a group, so
    // these values show which entry was used.
    rig.Sfx->sfxClips = {Entry(door, 0.6f, true, rig.Group("Panels")), Entry(door, 0.1f)};
    rig.Sfx->SendSFX("door");
    std::vector<AudioSource*> playing = rig.PlayingSfx();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_FLOAT_EQ(playing[0]->Volume, 0.6f);
    EXPECT_TRUE(playing[0]->Loop);
    EXPECT_EQ(playing[0]->OutputGroup.Name(), "Panels");

    rig.Sfx->SendPitchedSFX("door", 1.3f);
    ASSERT_EQ(rig.PlayingSfx().size(), 2u);
    EXPECT_FLOAT_EQ(rig.PlayingSfx()[1]->Pitch, 1.3f);
    EXPECT_FLOAT_EQ(rig.PlayingSfx()[1]->Volume, 0.6f);

    // Everything from the first send to StopSFX happens without a step in between, so no sounding
    // frame is expected from this time on.
    double now = rig.Engine.AudioTime();
    rig.Sfx->SendSFXDelayed("door", 2.0f);
    ASSERT_EQ(rig.PlayingSfx().size(), 3u); // waiting for its start counts as playing

    // No entry has this name, so the count must stay at 3.
    rig.Sfx->SendSFX("window");
    EXPECT_EQ(rig.PlayingSfx().size(), 3u);
    rig.Sfx->StopSFX("door");
    rig.T.StepSeconds(0.1);
    EXPECT_EQ(rig.FirstSounding(AudioRig::FrameAt(now)), -1);
}

TEST(SceneSFX, SendInSequencePlaysEachEntryOnceInOrder) {
    SfxRig rig;
    rig.Sfx->sfxClips = {Entry(Clip("first"), 1.0f), Entry(Clip("second"), 1.0f)};
    const char* expected[] = {"first", "second"};
    for (const char* name : expected) {
        rig.Sfx->SendInSequence();
        EXPECT_EQ(rig.PlayingSfx(name).size(), 1u) << name;
    }
    // Both entries are used up by now. Further calls play nothing and do not wrap round: the
    // selector rests at 2, the size of the list.
    rig.Sfx->SendInSequence();
    rig.Sfx->SendInSequence();
    EXPECT_EQ(rig.PlayingSfx().size(), 2u);
    EXPECT_EQ(rig.Sfx->Selector(), 2);
}

TEST(SceneSFX, SendRandomSFXWithoutPitchPlaysAtFullVolume) {
    SfxRig rig;
    // Volume 0.2 and looping are set so that the results below, volume 1 and no loop, cannot come
    // from the entry. Only its group is carried over.
    rig.Sfx->sfxClips = {Entry(Clip("creak"), 0.2f, true, rig.Group("Panels"))};
    rig.Sfx->SendRandomSFX(0);
    ASSERT_EQ(rig.PlayingSfx().size(), 1u);
    AudioSource* s = rig.PlayingSfx()[0];
    EXPECT_FLOAT_EQ(s->Volume, 1.0f);
    EXPECT_FLOAT_EQ(s->Pitch, 1.0f);
    EXPECT_FALSE(s->Loop);
    EXPECT_EQ(s->OutputGroup.Name(), "Panels");
}

TEST(SceneSFX, SendRandomSFXWithPitchUsesTheEntryVolumeAndARandomPitch) {
    SfxRig rig;
    rig.Sfx->sfxClips = {Entry(Clip("creak"), 0.2f, true), Entry(Clip("squeak"), 0.2f, true)};
    // Eight sends give the random choice room to reach both clips and to vary the pitch; a single
    // send could show neither.
    for (int i = 0; i < 8; ++i) {
        rig.Sfx->SendRandomSFX(1);
    }
    std::vector<AudioSource*> playing = rig.PlayingSfx();
    ASSERT_EQ(playing.size(), 8u);
    bool pitchesDiffer = false;
    for (AudioSource* s : playing) {
        EXPECT_FLOAT_EQ(s->Volume, 0.2f);
        EXPECT_FALSE(s->Loop);
        EXPECT_GE(s->Pitch, 0.9f);
        EXPECT_LE(s->Pitch, 1.1f);
        // Comparing with the first source is enough: if all pitches equal the first, they are all
        // the same.
        pitchesDiffer = pitchesDiffer || s->Pitch != playing[0]->Pitch;
    }
    EXPECT_TRUE(pitchesDiffer);
    EXPECT_FALSE(rig.PlayingSfx("creak").empty());
    EXPECT_FALSE(rig.PlayingSfx("squeak").empty());
}

TEST(SceneSFX, SendRandomSFXWithAnEmptyListPlaysNothing) {
    SfxRig rig;
    rig.Sfx->SendRandomSFX(0);
    rig.Sfx->SendRandomSFX(1);
    EXPECT_TRUE(rig.PlayingSfx().empty());
}

TEST(SceneSFX, AmbienceLoopsOnItsNumberedGroupsAndStopsWithUnload) {
    SfxRig rig;
    rig.Sfx->ambience = {Clip("wind"), Clip("birds")};
    rig.Sfx->StartAmbience();
    ASSERT_EQ(rig.PlayingSfx("wind").size(), 1u);
    ASSERT_EQ(rig.PlayingSfx("birds").size(), 1u);
    // The group number is the list index plus one, so "wind" at index 0 goes to "Ambience 1".
    EXPECT_EQ(rig.PlayingSfx("wind")[0]->OutputGroup.Name(), "Ambience 1");
    EXPECT_EQ(rig.PlayingSfx("birds")[0]->OutputGroup.Name(), "Ambience 2");
    EXPECT_TRUE(rig.PlayingSfx("birds")[0]->Loop);

    rig.Sfx->StopAmbience(false);
    EXPECT_TRUE(rig.PlayingSfx().empty());
    // Playback has stopped but the source still holds its clip. The buffer is read directly
    // because the list of playing sources is empty with either argument.
    EXPECT_TRUE(rig.Manager->SfxBuffer()[0]->HoldsClipNamed("wind"));
    rig.Sfx->StopAmbience(true);
    // With true the sources let go of their clips as well, even though they had already been
    // stopped.
    EXPECT_FALSE(rig.Manager->SfxBuffer()[0]->Clip);
    EXPECT_FALSE(rig.Manager->SfxBuffer()[1]->Clip);
}

TEST(SceneSFX, InitialiseClearsTheManagerAndCompletesMixerFades) {
    SfxRig rig;
    bool called = false;
    // A tween on the mixer with a 5 s duration and a completion callback. It changes no value, so
    // the callback flag and the active count are what show how Initialise ends it.
    rig.T.TheWorld.Get<Tweens>()
        .To<float>(
            rig.Mixer, [] { return 0.0f; }, [](float) {}, 1.0f, 5.0f)
        .OnComplete([&] { called = true; });
    rig.Sfx->AmbienceMix(-10.0f, -10.0f, -10.0f, -10.0f, -30.0f);
    rig.Sfx->sfxClips = {Entry(Clip("door"), 1.0f, true)};
    rig.Sfx->SendSFX("door");
    rig.T.Step(1);
    rig.Sfx->Initialise();
    EXPECT_TRUE(rig.PlayingSfx().empty());
    // The fade started by AmbienceMix is taken to its end value, not dropped where it was: the
    // fifth argument, -30, has arrived in the fifth parameter.
    EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("ambience5vol"), -30.0f);
    // Ending the tweens early must not run their completion callbacks.
    EXPECT_FALSE(called);
    EXPECT_EQ(rig.T.TheWorld.Get<Tweens>().ActiveCount(), 0);
}

TEST(SceneSFX, SetClipVolumesChangesEveryEntry) {
    SfxRig rig;
    rig.Sfx->sfxClips = {Entry(Clip("a"), 1.0f), Entry(Clip("b"), 0.3f)};
    // The volume replaces the stored ones and does not scale them: "b" goes from 0.3 to 0.5, not
    // to 0.15.
    rig.Sfx->SetClipVolumes(0.5f);
    rig.Sfx->SendSFX("b");
    ASSERT_EQ(rig.PlayingSfx("b").size(), 1u);
    EXPECT_FLOAT_EQ(rig.PlayingSfx("b")[0]->Volume, 0.5f);
    EXPECT_FLOAT_EQ(rig.Sfx->sfxClips[0].volume, 0.5f);
}

TEST(SceneSFX, DoesNothingWithoutAnAudioManager) {
    pw::test::TestWorld t;
    auto* sfx = t.Make("Effects")->Add<SceneSFX>();
    sfx->sfxClips = {Entry(Clip("door"), 1.0f)};
    sfx->ambience = {Clip("wind")};
    sfx->SendSFX("door");
    sfx->SendPitchedSFX("door", 2.0f);
    sfx->SendSFXDelayed("door", 1.0f);
    sfx->SendRandomSFX(1);
    sfx->SendInSequence();
    sfx->StartAmbience();
    sfx->StopAmbience(true);
    sfx->AmbienceMix(0, 0, 0, 0, 0);
    sfx->Initialise();
    sfx->CompleteMixerTweens();
    t.Step(2);
    // SendInSequence was called above, yet without a manager the selector must not move on.
    EXPECT_EQ(sfx->Selector(), 0);
    EXPECT_TRUE(t.Log.Lines.empty());
    EXPECT_TRUE(t.TheWorld.FindAll<AudioSource>().empty());
}

} // namespace
} // namespace pw::game
