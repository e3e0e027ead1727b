/*
 * Checks mixer groups, their exposed parameters and the way sources are routed to them. Sound
 * tests build a mixer, point a source's OutputGroup at one of its groups, play, step the rig and
 * then compare recorded frames with a level worked out by hand. The start frame is read before
 * stepping, because the clock moves on with each step of 800 frames. The data tests write a mixer
 * as JSON, load it through the assets and read scene objects that refer to its groups.
 */
#include "SoundTestKit.h"

#include "platform/core/ObjectReader.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

using test::ConstantClip;
using test::Kept;
using test::OneGroupMixer;
using test::SineClip;
using test::SoundRig;

TEST(AudioMixer, AGroupVolumeParameterInDecibelsScalesTheOutput) {
    // Gain is 10^(dB/20): -20 gives 0.1 and -6.0206 gives 0.5. Values are held to -80..20, so 25
    // acts as 20, a gain of 10. The bottom of the range is full silence, not the 0.0001 the
    // formula would give.
    struct Case {
        float Decibels, Gain;
    } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-80, 0}, {-200, 0}, {25, 10}};
    for (const Case& c : cases) {
        SoundRig rig;
        auto mixer = OneGroupMixer("Sync 1", "sync1vol", MixerParameterKind::Volume);
        // The clip is quiet so that the largest gain, 10, gives 0.5 and stays within full scale.
        AudioSource* s = rig.Source(ConstantClip(0.05f, 48000));
        s->OutputGroup = mixer->FindGroup("Sync 1");
        ASSERT_TRUE(mixer->SetParameter("sync1vol", c.Decibels));
        s->Play();
        std::int64_t start = rig.Now();
        rig.T.Step(1);
        EXPECT_NEAR(rig.At(start + 600), Kept(0.05f) * c.Gain, 1e-5f) << c.Decibels << " dB";
        EXPECT_FLOAT_EQ(*mixer->GetParameter("sync1vol"), std::clamp(c.Decibels, -80.0f, 20.0f));
    }
}

TEST(AudioMixer, AParameterChangeReachesAPlayingGroup) {
    SoundRig rig;
    auto mixer = OneGroupMixer("Ambience 1", "ambience1vol", MixerParameterKind::Volume);
    AudioSource* s = rig.Source(ConstantClip(0.4f, 48000));
    s->OutputGroup = mixer->FindGroup("Ambience 1");
    s->Play();
    rig.T.Step(1);
    mixer->SetParameter("ambience1vol", -6.0206f);
    rig.T.Step(2);
    // Reads the last frame mixed, two steps after the change, so the new gain has had time to
    // settle: 0.4 * 0.5 = 0.2.
    EXPECT_NEAR(rig.At(rig.Now() - 1), 0.2f, 1e-5f);
}

TEST(AudioMixer, TheLowPassCutoffLowersAHighToneAndKeepsALowOne) {
    // The ratio is output level over input level. A cutoff of 22000 must leave the tone
    // practically untouched, and a tone one octave above the cutoff must be weakened but still
    // heard.
    struct Case {
        double Tone;
        float Cutoff;
        double MinRatio, MaxRatio;
    } cases[] = {
        {8000, 22000, 0.999, 1.001}, {8000, 500, 0.0, 0.01}, {8000, 4000, 0.1, 0.5}, {200, 2000, 0.95, 1.05}};
    for (const Case& c : cases) {
        SoundRig rig;
        auto mixer = OneGroupMixer("Music", "musicLowPass", MixerParameterKind::LowPassCutoff);
        mixer->SetParameter("musicLowPass", c.Cutoff);
        AudioSource* s = rig.Source(SineClip(c.Tone, 1.0));
        s->OutputGroup = mixer->FindGroup("Music");
        s->Play();
        std::int64_t start = rig.Now();
        rig.T.Step(10);
        // A sine of amplitude 0.5 has an RMS of 0.5/sqrt(2). The first 2000 frames are skipped so
        // the filter's start-up does not count. The 6000 frames measured hold whole cycles of both
        // tones: 1000 at 8000 Hz and 25 at 200 Hz.
        double ratio = rig.Rms(start + 2000, start + 8000) / (0.5 / std::sqrt(2.0));
        EXPECT_GE(ratio, c.MinRatio) << c.Tone << " Hz through " << c.Cutoff;
        EXPECT_LE(ratio, c.MaxRatio) << c.Tone << " Hz through " << c.Cutoff;
    }
}

TEST(AudioMixer, AReverbRoomAddsATailAndMinusTenThousandIsOff) {
    for (float room : {-10000.0f, 0.0f}) {
        SoundRig rig;
        auto mixer = OneGroupMixer("Ambience 2", "ambience2verbroom", MixerParameterKind::ReverbRoom);
        mixer->SetParameter("ambience2verbroom", room);
        AudioSource* s = rig.Source(SineClip(300, 0.1));
        s->OutputGroup = mixer->FindGroup("Ambience 2");
        s->Play();
        std::int64_t start = rig.Now();
        rig.T.Step(30);
        // The tone lasts 0.1 s, or 4800 frames, so whatever sounds later is reverb. Thirty steps
        // of 800 frames reach exactly to start + 24000.
        int tail = rig.Sounding(start + 4800, start + 24000);
        if (room <= -10000.0f) {
            EXPECT_EQ(tail, 0);
            // With the room off the tone itself must also pass unchanged, not merely lack a tail.
            EXPECT_FLOAT_EQ(
                rig.At(start + 100),
                Kept(0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 300 * 100 / 48000.0))));
        } else {
            EXPECT_GT(tail, 10000);
        }
    }
}

TEST(AudioMixer, ChildGroupsPassThroughTheirParents) {
    SoundRig rig;
    AudioMixer::GroupSetting sync;
    sync.Name = "Sync 1";
    sync.Volume = -6.0206f;
    AudioMixer::GroupSetting music;
    music.Name = "Music";
    music.Volume = -6.0206f;
    // push_back copies the setting, so a group must be complete, children included, before it is
    // added to its parent.
    music.Children.push_back(sync);
    AudioMixer::GroupSetting master;
    master.Name = "Master";
    master.Children.push_back(music);
    auto mixer = AudioMixer::Make({master}, {});
    AudioSource* s = rig.Source(ConstantClip(0.8f, 4800));
    s->OutputGroup = mixer->FindGroup("Master/Music/Sync 1");
    ASSERT_EQ(s->OutputGroup.Name(), "Sync 1");
    s->Play();
    std::int64_t start = rig.Now();
    rig.T.Step(1);
    // Both halvings apply and the master stays at its default level: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(rig.At(start + 10), 0.2f, 1e-5f);
}

TEST(AudioMixer, FindsGroupsByExactNameOrPath) {
    auto mixer = OneGroupMixer("Panels", "p", MixerParameterKind::Volume);
    // The parent comes before its child in the numbering: Master is 0 and Panels is 1. A bare name
    // and a full path find the same group.
    EXPECT_EQ(mixer->FindGroup("Panels").Index(), 1);
    EXPECT_EQ(mixer->FindGroup("Master/Panels").Index(), 1);
    EXPECT_EQ(mixer->FindGroup("Master").Index(), 0);
    // Wrong case, a partial name, a path ending in a slash and an empty name all find nothing.
    for (const char* missing : {"panels", "Panel", "Master/", ""}) {
        EXPECT_FALSE(mixer->FindGroup(missing)) << missing;
    }
}

TEST(AudioMixer, AnUnknownParameterIsReportedOnceAndChangesNothing) {
    test::LogCapture log;
    auto mixer = OneGroupMixer("Panels", "panelsvol", MixerParameterKind::Volume);
    EXPECT_FALSE(mixer->SetParameter("lowpass", 500));
    EXPECT_FALSE(mixer->SetParameter("lowpass", 600));
    EXPECT_FALSE(mixer->GetParameter("lowpass").has_value());
    // Two failed sets and one failed get share a single report.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Has(LogLevel::Error, "AudioMixer : no exposed parameter \"lowpass\""));
    EXPECT_FLOAT_EQ(*mixer->GetParameter("panelsvol"), 0.0f);
}

// Gives each test a fresh world holding mixers/Game.json. One of its parameters names a group that
// does not exist, so a load has an error to report beside its valid content.
class MixerDataTest : public ::testing::Test {
protected:
    test::TestWorld t;
    void Write(const std::string& path, const std::string& text) {
        test::WriteFile(t.TheWorld.Assets().FullPath(path), text);
    }
    void SetUp() override {
        Write("mixers/Game.json", R"({"type": "AudioMixer",
            "Groups": [{"Name": "Master", "Children": [
                {"Name": "Panels", "Volume": -6},
                {"Name": "Ambience 1", "ReverbRoom": -10000}]}],
            "Parameters": [{"Name": "ambience1verbroom", "Group": "Ambience 1", "Kind": "ReverbRoom"},
                           {"Name": "ghost", "Group": "Nowhere", "Kind": "Volume"}]})");
    }
    // Reads one object from scene JSON into the main scene. Finish is called before returning, so
    // callers look at the object after the reader has completed its work.
    Object* ReadOne(const std::string& json) {
        ObjectReader reader(t.TheWorld, "scenes/Test.json");
        Object* o = reader.ReadObject(Value::parse(json), t.MainScene, nullptr);
        reader.Finish();
        return o;
    }
};

TEST_F(MixerDataTest, LoadsGroupsAndParametersFromData) {
    auto mixer = t.TheWorld.Assets().Load<AudioMixer>("mixers/Game.json");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->GroupCount(), 3);
    EXPECT_FLOAT_EQ(mixer->Group(mixer->FindGroup("Panels").Index()).Volume, -6.0f);
    EXPECT_FLOAT_EQ(*mixer->GetParameter("ambience1verbroom"), -10000.0f);
    // The bad parameter is left out, yet the mixer and its other parameter still load.
    EXPECT_FALSE(mixer->HasParameter("ghost"));
    EXPECT_TRUE(t.Log.Has(
        LogLevel::Error,
        "AudioMixer mixers/Game.json: Parameters[1]: parameter \"ghost\" names no group \"Nowhere\""));
}

TEST_F(MixerDataTest, ASourceInSceneDataNamesItsGroupByMixerPathAndName) {
    Object* o = ReadOne(R"({"name": "Page", "components": [
        {"type": "AudioSource", "OutputGroup": "mixers/Game.json#Panels", "PlayOnCreate": false, "Volume": 0.5}]})");
    auto* s = o->Get<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->OutputGroup.Name(), "Panels");
    // The same pointer, not an equal mixer: the source and later loads share one asset, so a
    // parameter set on it concerns the group the source plays through.
    EXPECT_EQ(s->OutputGroup.Mixer(), t.TheWorld.Assets().Load<AudioMixer>("mixers/Game.json").get());

    Object* clone = t.TheWorld.Clone(*o, Vec3(0), Quat(1, 0, 0, 0));
    EXPECT_EQ(clone->Get<AudioSource>()->OutputGroup, s->OutputGroup);
}

TEST_F(MixerDataTest, AnUnknownGroupInDataIsReportedAndLeftEmpty) {
    Object* o = ReadOne(R"({"name": "Page", "components": [
        {"type": "AudioSource", "OutputGroup": "mixers/Game.json#Pages"}]})");
    // The source itself is still created; just the reference stays empty.
    EXPECT_FALSE(o->Get<AudioSource>()->OutputGroup);
    EXPECT_TRUE(
        t.Log.HasContaining(LogLevel::Error, "OutputGroup: mixer mixers/Game.json has no group \"Pages\""));
}

// This mixer was not loaded from a data file, so the clone has to keep the group reference without
// a mixer path to look it up by.
TEST(AudioMixer, ACodeMadeMixerGroupSurvivesCloning) {
    SoundRig rig;
    auto mixer = OneGroupMixer("Bubbles", "b", MixerParameterKind::Volume);
    AudioSource* s = rig.Source(nullptr);
    s->OutputGroup = mixer->FindGroup("Bubbles");
    Object* clone = rig.T.TheWorld.Clone(s->GetObject(), Vec3(0), Quat(1, 0, 0, 0));
    EXPECT_EQ(clone->Get<AudioSource>()->OutputGroup, s->OutputGroup);
}

} // namespace
} // namespace pw
