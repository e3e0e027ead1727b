/*
 * Plays a constant clip through a two-group mixer and reads back the rendered samples, to check
 * that a volume preference reaches the voice as gain, first from the store and then after a live
 * change through the settings manager. The component under test ties preference keys to exposed
 * mixer parameters, which hold decibels. Its mixer and channel list are filled in while its object
 * is inactive, so they are in place when it is activated.
 */
#include "game/settings/ChannelVolumes.h"
#include "game/settings/PlayerPreferences.h"
#include "game/settings/SettingsManager.h"
#include "platform/sound/SoundTestKit.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

// A mixer with a voices group and a music group, each with its volume exposed.
std::shared_ptr<AudioMixer> TwoChannelMixer() {
    AudioMixer::GroupSetting voices;
    voices.Name = "Bubbles";
    AudioMixer::GroupSetting music;
    music.Name = "Music";
    AudioMixer::GroupSetting master;
    master.Name = "Master";
    master.Children = {voices, music};
    return AudioMixer::Make({master},
                            {AudioMixer::Parameter{"voicesVolume", "Bubbles", MixerParameterKind::Volume},
                             AudioMixer::Parameter{"musicVolume", "Music", MixerParameterKind::Volume}});
}

TEST(ChannelVolumes, AVoiceIsMixedAtItsChannelsVolume) {
    pw::test::SoundRig rig;
    auto mixer = TwoChannelMixer();
    rig.T.TheWorld.Settings().SetFloat(Preference::VoicesVolume, 0.5f);
    Object* o = rig.T.Make("Channels");
    o->SetActive(false);
    auto* channels = o->Add<ChannelVolumes>();
    channels->Mixer = AssetRef<AudioMixer>(mixer);
    channels->Channels = {{Preference::VoicesVolume, "voicesVolume"},
                          {Preference::MusicVolume, "musicVolume"}};
    o->SetActive(true);

    AudioSource* voice = rig.Source(pw::test::ConstantClip(0.04f, 48000), "Voice");
    voice->OutputGroup = mixer->FindGroup("Bubbles");
    voice->Play();
    // Taken before the step, so start + 600 lies in the audio that step renders: 0.04 from the
    // clip times the preference of 0.5 gives 0.02.
    std::int64_t start = rig.Now();
    rig.T.Step(1);
    EXPECT_NEAR(rig.At(start + 600), 0.02f, 1e-4f);

    // A change in force on the settings screen is heard in the next frame.
    Object* settings = rig.T.Make("Settings");
    settings->Add<SettingsManager>();
    SettingsManager::Instance()->ChangePreference(Preference::VoicesVolume, 0.0f);
    rig.T.Step(1);
    // The step above lets the change reach the mixer; the sample checked comes from the frame
    // after it.
    std::int64_t later = rig.Now();
    rig.T.Step(1);
    EXPECT_NEAR(rig.At(later + 600), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(*mixer->GetParameter("musicVolume"), 0.0f); // music at its default, full
}

TEST(ChannelVolumes, GainsBecomeDecibels) {
    EXPECT_FLOAT_EQ(ChannelVolumes::ToDecibels(1.0f), 0.0f);
    EXPECT_NEAR(ChannelVolumes::ToDecibels(0.5f), -6.0206f, 1e-3f);
    // The logarithm of zero is not finite, so silence is pinned to -80 dB.
    EXPECT_FLOAT_EQ(ChannelVolumes::ToDecibels(0.0f), -80.0f);
}

} // namespace
} // namespace pw::game
