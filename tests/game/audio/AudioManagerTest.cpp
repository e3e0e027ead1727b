/*
 * Checks how AudioManager shares a fixed set of sources among effects, voices and music, and how
 * it moves mixer parameters over time. A typical test builds an AudioRig, calls the manager or
 * moves a sequencer, steps the world's clock and then reads the playing sources or the mixer's
 * values. A new sound takes the first idle slot of its buffer, while stopping, fading and
 * unloading find their slots by clip name. Slot numbers in the checks therefore follow from the
 * order of the calls before them.
 */
#include "AudioRig.h"

#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pw::game {
namespace {

using test::AudioRig;
using test::Clip;

TEST(AudioManager, PlaysAPageTurnOnForwardStepsOnly) {
    // Only a rise in the step turns a page: 3 to 4 and the jump from 0 to 5 give one each, while 4
    // to 3 and 3 to 3 give none.
    struct Case {
        int From, To, PageTurns;
    } cases[] = {{3, 4, 1}, {4, 3, 0}, {3, 3, 0}, {0, 5, 1}};
    for (const Case& c : cases) {
        AudioRig rig([](AudioManager& m) { m.panelSoundClips = {Clip("page_a"), Clip("page_b")}; });
        StepSequencer* strip = rig.Sequencer(6);
        // Written straight to the field to set the starting point; the move being tested goes
        // through SetTargetStep.
        strip->TargetStep = c.From;
        rig.T.Step(1);
        strip->SetTargetStep(c.To);
        std::vector<AudioSource*> playing = rig.PlayingSfx();
        ASSERT_EQ(static_cast<int>(playing.size()), c.PageTurns) << c.From << " to " << c.To;
        for (AudioSource* s : playing) {
            EXPECT_EQ(s->OutputGroup.Name(), "Panels");
            EXPECT_FALSE(s->Loop);
            EXPECT_FLOAT_EQ(s->Volume, 1.0f);
            // Either clip will do, since the test does not fix which one is picked.
            EXPECT_TRUE(s->HoldsClipNamed("page_a") || s->HoldsClipNamed("page_b"));
        }
    }
}

TEST(AudioManager, FollowsTheSequencerOfEachSceneThatLoadsLater) {
    AudioRig rig([](AudioManager& m) { m.panelSoundClips = {Clip("page")}; });
    StepSequencer* first = rig.Sequencer(4);
    rig.T.Step(1);
    first->IncrementStep();
    // The first strip is gone and its page has ended before the second strip appears, so the last
    // count can come only from following the new sequencer.
    rig.T.TheWorld.DestroyImmediate(&first->GetObject());
    rig.T.StepSeconds(2.5); // the first page turn has ended
    ASSERT_TRUE(rig.PlayingSfx().empty());

    StepSequencer* second = rig.Sequencer(4);
    rig.T.Step(1);
    second->IncrementStep();
    EXPECT_EQ(rig.PlayingSfx("page").size(), 1u);
}

TEST(AudioManager, HearsAStepRaisedInTheFrameItsSequencerArrives) {
    AudioRig rig([](AudioManager& m) { m.panelSoundClips = {Clip("page")}; });
    rig.T.Step(1);
    // A new scene's sequencer whose story moves on at once, before the manager's next frame.
    StepSequencer* arriving = rig.Sequencer(4);
    arriving->IncrementStep();
    EXPECT_EQ(rig.PlayingSfx("page").size(), 1u);
    // It is followed once: later steps turn one page each.
    rig.T.StepSeconds(2.5);
    // The wait lets the first page end. Two pages here would mean the sequencer was hooked twice,
    // on its arrival and again in a later frame.
    arriving->IncrementStep();
    EXPECT_EQ(rig.PlayingSfx("page").size(), 1u);
}

TEST(AudioManager, OverlappingVoicesOfOneTypeAreCutTogetherWhenTheFirstTextEnds) {
    AudioRig rig([](AudioManager& m) { m.girlTalk = Clip("vo_girl", 5.0); });
    rig.Manager->PlayTextSound(AudioType::GirlTalk, 0.2f, 1.0f);
    rig.T.StepSeconds(0.5);
    rig.Manager->PlayTextSound(AudioType::GirlTalk, 0.2f, 3.0f);
    rig.T.StepSeconds(0.4); // 0.9 s: both voices sound
    std::vector<AudioSource*> voices = rig.PlayingSfx("vo_girl");
    ASSERT_EQ(voices.size(), 2u);
    for (AudioSource* s : voices) {
        EXPECT_TRUE(s->Loop);
        EXPECT_EQ(s->OutputGroup.Name(), "Bubbles");
    }
    // The second call came at 0.5 s with a text time of 3 s, and its 5 s clip loops, so it could
    // not have ended by itself. It falls silent because the first text's cut is not limited to the
    // voice that text started.
    rig.T.StepSeconds(0.4); // 1.3 s: the first bubble's text is over
    EXPECT_TRUE(rig.PlayingSfx("vo_girl").empty());
}

TEST(AudioManager, OnlyTheClipNamedDoorBuzzerPlaysOnceAndIsNeverCut) {
    // The clip's name decides, not the type: a DoorBuzzer voice with another clip loops and is
    // cut, while a Monster voice holding sfx_doorBuzzer plays once and is left alone.
    struct Case {
        AudioType Type;
        std::string ClipName;
        bool Loops;
        bool PlayingAfterTheText;
    } cases[] = {{AudioType::DoorBuzzer, "sfx_doorBuzzer", false, true},
                 {AudioType::DoorBuzzer, "sfx_buzzer", true, false},
                 {AudioType::Monster, "sfx_doorBuzzer", false, true}};
    for (const Case& c : cases) {
        AudioRig rig([&](AudioManager& m) {
            // The clip goes to the field of the tested type and the other field gets one named
            // "unused", so picking the wrong field leaves no voice of the expected name.
            m.doorBuzzer = Clip(c.Type == AudioType::DoorBuzzer ? c.ClipName : "unused", 2.0);
            m.monster = Clip(c.Type == AudioType::Monster ? c.ClipName : "unused", 2.0);
        });
        rig.Manager->PlayTextSound(c.Type, 0.0f, 0.5f);
        rig.T.StepSeconds(0.2);
        std::vector<AudioSource*> voices = rig.PlayingSfx(c.ClipName);
        ASSERT_EQ(voices.size(), 1u) << c.ClipName;
        EXPECT_EQ(voices[0]->Loop, c.Loops) << c.ClipName;
        rig.T.StepSeconds(0.8); // 1 s: the text time is over, the clip is not
        EXPECT_EQ(voices[0]->IsPlaying(), c.PlayingAfterTheText) << c.ClipName;
    }
}

TEST(AudioManager, TheDoorBuzzerEndsByItselfAfterOnePlay) {
    AudioRig rig([](AudioManager& m) { m.doorBuzzer = Clip("sfx_doorBuzzer", 1.0); });
    rig.Manager->PlayTextSound(AudioType::DoorBuzzer, 0.0f, 0.2f);
    // At 0.5 s the text time of 0.2 s is long over and the 1 s clip still plays; at 1.2 s it has
    // run out without looping.
    rig.T.StepSeconds(0.5);
    ASSERT_EQ(rig.PlayingSfx("sfx_doorBuzzer").size(), 1u);
    rig.T.StepSeconds(0.7);
    EXPECT_TRUE(rig.PlayingSfx().empty());
}

TEST(AudioManager, PicksTheVoiceClipByAudioType) {
    AudioRig rig([](AudioManager& m) {
        m.girlTalk = Clip("girlTalk");
        m.girlThought = Clip("girlThought");
        m.monster = Clip("monster");
        m.doorBuzzer = Clip("doorBuzzer");
        m.computer = Clip("computer");
        m.crowd = Clip("crowd");
        m.other = Clip("other");
    });
    // The value 42 is no listed type and falls back to the girlTalk clip.
    struct Case {
        AudioType Type;
        const char* Clip;
    } cases[] = {{AudioType::GirlTalk, "girlTalk"}, {AudioType::GirlThought, "girlThought"},
                 {AudioType::Monster, "monster"},   {AudioType::DoorBuzzer, "doorBuzzer"},
                 {AudioType::Computer, "computer"}, {AudioType::CrowdShout, "crowd"},
                 {AudioType::OtherTalk, "other"},   {static_cast<AudioType>(42), "girlTalk"}};
    for (const Case& c : cases) {
        const AssetRef<AudioClip>& clip = rig.Manager->VoiceClip(c.Type);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), c.Clip);
    }
}

TEST(AudioManager, ATypeWithoutAClipIsSilent) {
    AudioRig rig([](AudioManager& m) { m.girlTalk = Clip("vo_girl"); });
    // A known type whose clip is not set does not fall back as an unknown type does. girlTalk is
    // set here so that such a fallback would be heard, and the empty log shows that a missing clip
    // is no error.
    rig.Manager->PlayTextSound(AudioType::Computer, 0.0f, 1.0f);
    rig.T.StepSeconds(0.2);
    EXPECT_TRUE(rig.PlayingSfx().empty());
    EXPECT_TRUE(rig.T.Log.Lines.empty());
}

TEST(AudioManager, DropsANinthEffectWhileEightAreBusy) {
    AudioRig rig; // 8 effect sources by default
    // fx1 to fx8 fill the slots in order. fx9 finds none idle and is dropped without a message and
    // without cutting a sound that plays.
    for (int i = 1; i <= 9; ++i) {
        rig.Manager->PlaySFX(Clip("fx" + std::to_string(i)), 1.0f, {}, false);
    }
    EXPECT_EQ(rig.PlayingSfx().size(), 8u);
    EXPECT_TRUE(rig.PlayingSfx("fx9").empty());
    EXPECT_TRUE(rig.T.Log.Lines.empty());
    // A stopped source is the first idle one again.
    rig.Manager->StopSFX("fx3");
    rig.Manager->PlaySFX(Clip("fx10"), 0.5f, rig.Group("Panels"), true);
    ASSERT_EQ(rig.PlayingSfx("fx10").size(), 1u);
    // fx3 was the third to start and so held slot 2. Stopping it makes that the only idle slot,
    // which fx10 takes.
    EXPECT_EQ(rig.PlayingSfx("fx10")[0], rig.Manager->SfxBuffer()[2].Get());
}

TEST(AudioManager, PlaySettingsReachTheSource) {
    AudioRig rig;
    rig.Manager->PlayPitchedSFX(Clip("fx"), 0.4f, 1.5f, rig.Group("Bubbles"), true);
    AudioSource* s = rig.Manager->SfxBuffer()[0].Get();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Volume, 0.4f);
    EXPECT_FLOAT_EQ(s->Pitch, 1.5f);
    EXPECT_TRUE(s->Loop);
    EXPECT_EQ(s->OutputGroup.Name(), "Bubbles");
    // Stopping the source makes slot 0 the first idle one again. The next call must then put the
    // pitch back to 1 and clear the group, or the 1.5 and "Bubbles" of the earlier sound would
    // carry over. A group name the mixer does not have counts as no group.
    s->Stop();
    rig.Manager->PlaySFX(Clip("fx"), 1.0f, rig.Manager->FindGroup("No Such Group"), false);
    EXPECT_FLOAT_EQ(s->Pitch, 1.0f);
    EXPECT_FALSE(s->OutputGroup);
    EXPECT_TRUE(s->IsPlaying());
}

TEST(AudioManager, ADelayedEffectStartsOnTheAudioClock) {
    AudioRig rig;
    double now = rig.Engine.AudioTime();
    rig.Manager->PlayDelayedSFX(Clip("fx", 1.0, 0.25f), 1.0f, {}, false, 0.3f);
    rig.T.StepSeconds(0.5);
    // The sound has to begin on the exact audio frame 0.3 s after the call, not merely in the
    // world frame around it.
    EXPECT_EQ(rig.FirstSounding(rig.FrameAt(now)), rig.FrameAt(now + 0.3));
}

TEST(AudioManager, StopMusicStopsOnlyTheFirstSourceWithTheName) {
    AudioRig rig;
    auto theme = Clip("theme");
    rig.Manager->PlayMusic(theme, 1.0f, {});
    rig.Manager->PlayMusic(theme, 0.5f, {});
    rig.Manager->PlayMusic(Clip("other"), 1.0f, {});
    rig.Manager->StopMusic("theme");
    std::vector<AudioSource*> themes = rig.PlayingMusic("theme");
    ASSERT_EQ(themes.size(), 1u);
    // The two themes took slots 0 and 1, so the one left playing is in slot 1.
    EXPECT_EQ(themes[0], rig.Manager->MusicBuffer()[1].Get());
    EXPECT_TRUE(themes[0]->Loop);
    EXPECT_EQ(rig.PlayingMusic("other").size(), 1u);
    // An unknown name stops nothing: the second theme and "other" play on.
    rig.Manager->StopMusic("nothing");
    EXPECT_EQ(rig.PlayingMusic().size(), 2u);
}

TEST(AudioManager, StopSFXStopsEverySourceWithTheName) {
    AudioRig rig;
    auto knock = Clip("knock");
    rig.Manager->PlaySFX(knock, 1.0f, {}, true);
    rig.Manager->PlaySFX(knock, 1.0f, {}, false);
    // Names are compared with their case, so this one survives the stop that ends both "knock"
    // sources, the looping and the single one.
    rig.Manager->PlaySFX(Clip("Knock"), 1.0f, {}, false);
    rig.Manager->StopSFX("knock");
    EXPECT_TRUE(rig.PlayingSfx("knock").empty());
    EXPECT_EQ(rig.PlayingSfx("Knock").size(), 1u);
}

TEST(AudioManager, UnloadRemovesTheClipFromMatchingSources) {
    AudioRig rig;
    rig.Manager->PlaySFX(Clip("knock"), 1.0f, {}, true);
    rig.Manager->PlayMusic(Clip("theme"), 1.0f, {});
    rig.Manager->UnloadSFX("knock");
    rig.Manager->UnloadMusic("theme");
    rig.T.Step(1);
    // Both sounds loop, so they cannot have ended by themselves: unloading silences a slot as well
    // as emptying it.
    EXPECT_FALSE(rig.Manager->SfxBuffer()[0]->Clip);
    EXPECT_FALSE(rig.Manager->MusicBuffer()[0]->Clip);
    EXPECT_TRUE(rig.PlayingSfx().empty());
    EXPECT_TRUE(rig.PlayingMusic().empty());
}

TEST(AudioManager, FadeSFXTweensTheVolumeOfMatchingSources) {
    AudioRig rig;
    rig.Manager->PlaySFX(Clip("wind"), 1.0f, {}, true);
    rig.Manager->PlaySFX(Clip("rain"), 1.0f, {}, true);
    // The duration comes before the end volume here, 0.5 s down to 0.2, while FadeParameter takes
    // the end value first.
    rig.Manager->FadeSFX("wind", 0.5f, 0.2f);
    rig.T.StepSeconds(0.25);
    // Read at 0.25 s of the 0.5 s fade. The checks ask only for a value between the two ends, so
    // they hold for more than one easing curve.
    float halfway = rig.Manager->SfxBuffer()[0]->Volume;
    EXPECT_LT(halfway, 1.0f);
    EXPECT_GT(halfway, 0.2f);
    rig.T.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(rig.Manager->SfxBuffer()[0]->Volume, 0.2f);
    EXPECT_FLOAT_EQ(rig.Manager->SfxBuffer()[1]->Volume, 1.0f);
}

TEST(AudioManager, StopAllMusicFadesOutThenStops) {
    AudioRig rig;
    rig.Manager->PlayMusic(Clip("theme"), 0.8f, {});
    rig.Manager->PlaySyncedMusic(Clip("layer"), {}, rig.Engine.AudioTime());
    rig.Manager->StopAllMusic(1.0f);
    rig.T.StepSeconds(0.5);
    // Halfway through the fade both sources still play; they stop only once it is over, at 1 s.
    EXPECT_EQ(rig.PlayingMusic().size(), 2u);
    EXPECT_LT(rig.Manager->MusicBuffer()[0]->Volume, 0.8f);
    rig.T.StepSeconds(0.6);
    EXPECT_TRUE(rig.PlayingMusic().empty());
    // The fade leaves the slot at volume 0, so a later play has to set its own. PlaySyncedMusic
    // takes no volume and must bring it back to 1, or the layer would be silent.
    EXPECT_FLOAT_EQ(rig.Manager->MusicBuffer()[0]->Volume, 0.0f);
    // A reused source takes the new volume.
    rig.Manager->PlaySyncedMusic(Clip("layer"), {}, rig.Engine.AudioTime());
    EXPECT_FLOAT_EQ(rig.Manager->MusicBuffer()[0]->Volume, 1.0f);
}

TEST(AudioManager, ALeftoverStopAfterAFadeLeavesANewSoundAlone) {
    AudioRig rig;
    rig.Manager->PlayMusic(Clip("theme"), 1.0f, {});
    rig.Manager->StopAllMusic(1.0f);
    rig.T.StepSeconds(0.3);
    // Init frees the slot at 0.3 s and the next clip can take it, while the old fade was due to
    // stop its source at 1 s. At 1.3 s the new clip must still play at 0.7, untouched by the rest
    // of that fade or by its stop.
    rig.Manager->Init();
    rig.Manager->PlayMusic(Clip("next"), 0.7f, {});
    rig.T.StepSeconds(1.0);
    ASSERT_EQ(rig.PlayingMusic("next").size(), 1u);
    EXPECT_FLOAT_EQ(rig.PlayingMusic("next")[0]->Volume, 0.7f);
}

TEST(AudioManager, PlayRequestsBeforeTheFirstFrameFindNoSource) {
    // Made without the rig, to catch the manager before its first frame and with no mixer. Its
    // effect buffer already has eight entries, but they are empty until that frame makes the
    // sources. Requests made earlier are lost, not kept for later.
    pw::test::TestWorld t;
    auto* m = t.Make("Audio")->Add<AudioManager>();
    m->PlaySFX(Clip("fx"), 1.0f, {}, false);
    m->PlayMusic(Clip("theme"), 1.0f, {});
    EXPECT_EQ(m->SfxBuffer().size(), 8u);
    EXPECT_FALSE(m->SfxBuffer()[0]);
    t.Step(1);
    EXPECT_TRUE(AudioRig::Playing(m->SfxBuffer(), {}).empty());
    // Eight of the twelve are the effect sources, which leaves four for music.
    EXPECT_EQ(m->GetObject().GetAll<AudioSource>().size(), 12u);
    EXPECT_TRUE(t.Log.Has(LogLevel::Warning,
                          "AudioManager on 'Audio': mixer is not set; sounds play without mixer groups"));
}

TEST(AudioManager, TheLfoSwingsBetweenHalfAndOneAndAHalfWithPeriodPi) {
    AudioRig rig;
    // The value is sin(2t) * 0.5 + 1, so it runs from 0.5 to 1.5 and repeats after 2 * pi / 2 = pi
    // seconds. Assigning also turns the switch on.
    rig.Manager->AssignLFO("lfoVolume", 2.0f, 0.5f);
    EXPECT_TRUE(rig.Manager->lfoSwitch);
    // Both start outside the wave's range, so the first value read replaces them.
    float low = 10.0f, high = -10.0f;
    for (int frame = 0; frame < 240; ++frame) {
        rig.T.Step(1);
        double t = rig.T.Now();
        float value = *rig.Mixer->GetParameter("lfoVolume");
        ASSERT_NEAR(value, std::sin(2.0 * t) * 0.5 + 1.0, 1e-5) << "at " << t;
        // One period later the value is the same.
        ASSERT_NEAR(std::sin(2.0 * (t + std::numbers::pi)) * 0.5 + 1.0, value, 1e-5);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_NEAR(low, 0.5f, 1e-3f);
    EXPECT_NEAR(high, 1.5f, 1e-3f);
    // Switched off, the parameter stays where the LFO left it.
    rig.Manager->lfoSwitch = false;
    float held = *rig.Mixer->GetParameter("lfoVolume");
    rig.T.Step(10);
    EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("lfoVolume"), held);
    // The wave itself has moved on by now: the switch stops only the writing to the mixer.
    EXPECT_NE(rig.Manager->LfoValue(), held);
}

TEST(AudioManager, FadeParameterTweensFromTheCurrentValue) {
    AudioRig rig;
    // A start away from the end value lets the halfway check tell a fade from a jump.
    rig.Mixer->SetParameter("ambience3vol", -20.0f);
    rig.Manager->FadeParameter("ambience3vol", 0.0f, 1.0f);
    rig.T.StepSeconds(0.5);
    float halfway = *rig.Mixer->GetParameter("ambience3vol");
    EXPECT_GT(halfway, -20.0f);
    EXPECT_LT(halfway, 0.0f);
    rig.T.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("ambience3vol"), 0.0f);
}

TEST(AudioManager, ResetParameterJumpsEveryMixerTweenToItsEnd) {
    AudioRig rig;
    rig.Manager->SetSyncedMix(-10.0f, -20.0f, -30.0f, -40.0f, 5.0f);
    rig.T.StepSeconds(0.5);
    // The name passed does not limit the effect. Half a second into fades of 5 s, resetting a
    // parameter called "unused" puts all four synced ones at their end values and leaves no tween
    // running.
    rig.Manager->ResetParameter("unused", 3.0f);
    const float ends[] = {-10.0f, -20.0f, -30.0f, -40.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("sync" + std::to_string(i + 1) + "vol"), ends[i]);
    }
    EXPECT_EQ(rig.T.TheWorld.Get<Tweens>().ActiveCount(), 0);
}

TEST(AudioManager, SetAmbienceMixAlwaysFadesOverOneSecond) {
    AudioRig rig;
    // All five arguments are end values, here minus the number of the channel, and there is none
    // for the duration. The fade still runs at 0.9 s and is over at 1.05 s.
    rig.Manager->SetAmbienceMix(-1.0f, -2.0f, -3.0f, -4.0f, -5.0f);
    rig.T.StepSeconds(0.9);
    EXPECT_GT(*rig.Mixer->GetParameter("ambience5vol"), -5.0f);
    rig.T.StepSeconds(0.15);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("ambience" + std::to_string(i) + "vol"),
                        -static_cast<float>(i));
    }
}

TEST(AudioManager, SetSyncedMixFadesOverTheGivenDuration) {
    AudioRig rig;
    rig.Manager->SetSyncedMix(-6.0f, -12.0f, 0.0f, -80.0f, 2.0f);
    rig.T.StepSeconds(1.0);
    // A fade of one second, as SetAmbienceMix uses, would already read -12 here.
    EXPECT_GT(*rig.Mixer->GetParameter("sync2vol"), -12.0f);
    rig.T.StepSeconds(1.05);
    EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("sync1vol"), -6.0f);
    EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("sync2vol"), -12.0f);
    EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("sync4vol"), -80.0f);
}

TEST(AudioManager, AnUnknownParameterIsReportedByTheMixerAndChangesNothing) {
    AudioRig rig;
    rig.Manager->FadeParameter("noSuchParam", 1.0f, 1.0f);
    rig.T.StepSeconds(1.1);
    // One message in all, not one for each frame of the fade.
    EXPECT_EQ(rig.T.Log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(rig.T.Log.HasContaining(LogLevel::Error, "no exposed parameter \"noSuchParam\""));
    EXPECT_EQ(rig.T.TheWorld.Get<Tweens>().ActiveCount(), 0);
}

TEST(AudioManager, InitClearsEverySourceTheReverbsAndTheLfo) {
    AudioRig rig;
    // What Init has to clear is first set to something else, so a part it left out would show. The
    // two reverbs get different levels and must both end at -10000.
    rig.Manager->PlaySFX(Clip("fx"), 1.0f, {}, true);
    rig.Manager->PlayMusic(Clip("theme"), 1.0f, {});
    rig.Mixer->SetParameter("ambience1verbroom", -500.0f);
    rig.Mixer->SetParameter("ambience2verbroom", 0.0f);
    rig.Manager->AssignLFO("lfoVolume", 1.0f, 0.5f);
    rig.Manager->Init();
    EXPECT_TRUE(rig.PlayingSfx().empty());
    EXPECT_TRUE(rig.PlayingMusic().empty());
    EXPECT_FALSE(rig.Manager->SfxBuffer()[0]->Clip);
    EXPECT_FALSE(rig.Manager->MusicBuffer()[0]->Clip);
    EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("ambience1verbroom"), -10000.0f);
    EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("ambience2verbroom"), -10000.0f);
    EXPECT_FALSE(rig.Manager->lfoSwitch);
}

TEST(AudioManager, ALaterManagerDestroysItselfWhileTheFirstLives) {
    AudioRig rig;
    // The newcomer does not take over the shared instance and is gone after the next frame.
    rig.MakeManager("Audio 2");
    EXPECT_EQ(AudioManager::instance.Get(), rig.Manager);
    rig.T.Step(1);
    EXPECT_EQ(rig.T.TheWorld.FindObject("Audio 2", true), nullptr);

    // The instance empties when the manager it refers to is destroyed. That lets the third manager
    // take its place instead of destroying itself as the second did.
    rig.T.TheWorld.DestroyImmediate(&rig.Manager->GetObject());
    EXPECT_FALSE(AudioManager::instance);
    AudioManager* third = rig.MakeManager("Audio 3");
    EXPECT_EQ(AudioManager::instance.Get(), third);
}

} // namespace
} // namespace pw::game
