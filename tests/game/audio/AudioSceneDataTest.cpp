// The audio components as designers write them in scene files, and their operations called by
// name as state machines and designer events call them.
#include "AudioRig.h"

#include "game/audio/AudioLayeredMusic.h"
#include "game/audio/SceneSFX.h"
#include "platform/core/DesignerEvent.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

// Builds the JSON of a generated clip holding one tone of 1.0 second. The name goes into the text
// unescaped, so it must hold no quote or backslash. It becomes the clip's own name, which the
// tests look for with Playing(), while scene data refers to the clip by its file path.
std::string ClipRecipe(const std::string& name) {
    return R"({"type": "GeneratedClip", "Name": ")" + name +
           R"(", "Parts": [{"Kind": "Tone", "Duration": 1.0}]})";
}

// Writes a mixer, five clips and a scene into the content folder of a new world for each test. The
// tests load "Audio" themselves and then step one frame before they look at any component.
class AudioSceneData : public ::testing::Test {
protected:
    // The files are written in the constructor body because their folder comes from t, which is
    // fully built by then. Asset paths in the JSON are relative to that folder.
    AudioSceneData() {
        const std::string dir = t.TheWorld.Options().ContentDir;
        // "Ambience 1" starts with its reverb room at -800, so that a later reading of -10000 can
        // only come from a change and not from the starting value.
        pw::test::WriteFile(dir + "/mixers/Game.json", R"({"type": "AudioMixer",
            "Groups": [{"Name": "Master", "Children": [{"Name": "Panels"}, {"Name": "Bubbles"},
                {"Name": "Music"}, {"Name": "Ambience 1", "ReverbRoom": -800}, {"Name": "Ambience 2"}]}],
            "Parameters": [{"Name": "ambience1verbroom", "Group": "Ambience 1", "Kind": "ReverbRoom"},
                           {"Name": "ambience2verbroom", "Group": "Ambience 2", "Kind": "ReverbRoom"},
                           {"Name": "musicLowPass", "Group": "Music", "Kind": "LowPassCutoff"}]})");
        for (const char* name : {"sfx_pageTurn", "vo_girl", "sfx_doorBuzzer", "sfx_door", "mus_bass"}) {
            pw::test::WriteFile(dir + "/sounds/" + name + ".json", ClipRecipe(name));
        }
        // The buffer sizes 3 and 2 differ from each other, so swapped fields would show. A group
        // is written as the mixer's path, then "#", then the group's name. The manager's
        // "lfoParam" and the layers' "lowPassRef" both name "musicLowPass", and the LFO switch is
        // off while the test reads the cutoff that the layer event sets.
        pw::test::WriteFile(dir + "/scenes/Audio.json", R"({"objects": [
            {"name": "AudioManager", "components": [{"type": "AudioManager",
                "mixer": "mixers/Game.json", "sfxBufferSize": 3, "musicBufferSize": 2,
                "panelSoundClips": ["sounds/sfx_pageTurn.json"], "girlTalk": "sounds/vo_girl.json",
                "doorBuzzer": "sounds/sfx_doorBuzzer.json", "lfoFreq": 2, "lfoDepth": 0.5,
                "lfoParam": "musicLowPass", "lfoSwitch": false}]},
            {"name": "Strip", "components": [{"type": "StepSequencer", "Steps": [{}, {}, {}]}]},
            {"name": "Effects", "components": [{"type": "SceneSFX",
                "sfxClips": [{"group": "mixers/Game.json#Panels", "eventClip": "sounds/sfx_door.json",
                              "volume": 0.5, "loop": true}],
                "ambience": ["sounds/sfx_door.json"]}]},
            {"name": "Layers", "components": [{"type": "AudioLayeredMusic",
                "layers": ["sounds/mus_bass.json"], "group": "mixers/Game.json#Music",
                "lowPassRef": "musicLowPass",
                "layerEvents": [{"triggerStep": 1, "layerVolumes": [0.25], "LpfCutoff": 800,
                                 "play": true, "stop": false}]}]}
        ]})");
    }
    pw::test::TestWorld t;
};

// The call passes plain JSON-like values: the path must turn into a clip and the "#Panels"
// reference into a mixer group before PlaySFX can use them. No object is given, so the component
// is found by its type name alone.
TEST_F(AudioSceneData, PlaySFXBoundFromSceneDataTakesItsClipByPath) {
    ASSERT_NE(t.TheWorld.Scenes().LoadNow("Audio", LoadMode::Additive), nullptr);
    t.Step(1);
    AudioManager* manager = AudioManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(InvokeOperation(nullptr, "AudioManager", "PlaySFX",
                                {"sounds/sfx_door.json", 0.5, "mixers/Game.json#Panels", false},
                                "designer event"));
    std::vector<AudioSource*> door = test::AudioRig::Playing(manager->SfxBuffer(), "sfx_door");
    ASSERT_EQ(door.size(), 1u);
    EXPECT_FLOAT_EQ(door[0]->Volume, 0.5f);
    EXPECT_EQ(door[0]->OutputGroup.Name(), "Panels");

    // An argument that can't be resolved makes the whole call return false. The caller's label,
    // given as the last argument, opens the logged message, which tells a designer where the bad
    // call came from.
    EXPECT_FALSE(InvokeOperation(nullptr, "AudioManager", "PlaySFX",
                                 {"sounds/sfx_gone.json", 1, "mixers/Game.json#Panels", false},
                                 "designer event"));
    EXPECT_TRUE(t.Log.Has(LogLevel::Error,
                          "designer event: AudioManager: AudioManager.PlaySFX: missing asset "
                          "sounds/sfx_gone.json"));
}

TEST_F(AudioSceneData, ASceneFileSetsUpTheManagerAndTheSceneComponents) {
    ASSERT_NE(t.TheWorld.Scenes().LoadNow("Audio", LoadMode::Additive), nullptr);
    t.Step(1);
    // The streamed message is evaluated only when the check fails, which means the log holds a
    // line, so front() is never called on an empty list.
    EXPECT_TRUE(t.Log.Lines.empty()) << t.Log.Lines.front().second;
    AudioManager* manager = AudioManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->SfxBuffer().size(), 3u);
    EXPECT_EQ(manager->MusicBuffer().size(), 2u);
    EXPECT_EQ(manager->FindGroup("Panels").Name(), "Panels");

    // One step drives two listeners: the manager plays its panel sound, and the layer event with
    // triggerStep 1 starts the bass at 0.25 and moves the cutoff to 800.
    t.TheWorld.FindFirst<StepSequencer>()->IncrementStep();
    EXPECT_EQ(test::AudioRig::Playing(manager->SfxBuffer(), "sfx_pageTurn").size(), 1u);
    auto* layers = t.TheWorld.FindFirst<AudioLayeredMusic>();
    EXPECT_TRUE(layers->sources[0]->IsPlaying());
    EXPECT_FLOAT_EQ(layers->sources[0]->Volume, 0.25f);
    EXPECT_FLOAT_EQ(*manager->mixer->GetParameter("musicLowPass"), 800.0f);

    // SendSFX takes the clip's name, not its path. The volume of 0.5 and the loop come from the
    // matching "sfxClips" entry.
    ASSERT_TRUE(
        InvokeOperation(t.TheWorld.FindObject("Effects"), "SceneSFX", "SendSFX", {"sfx_door"}, "test"));
    std::vector<AudioSource*> door = test::AudioRig::Playing(manager->SfxBuffer(), "sfx_door");
    ASSERT_EQ(door.size(), 1u);
    EXPECT_FLOAT_EQ(door[0]->Volume, 0.5f);
    EXPECT_TRUE(door[0]->Loop);

    // What the game flow calls on "BackToMenu", by name.
    ASSERT_TRUE(InvokeOperation(nullptr, "AudioManager", "Init", {}, "test"));
    // The door clip loops and would never end by itself, so an empty list shows that Init stopped
    // it.
    EXPECT_TRUE(test::AudioRig::Playing(manager->SfxBuffer(), {}).empty());
    EXPECT_FLOAT_EQ(*manager->mixer->GetParameter("ambience1verbroom"), -10000.0f);
}

TEST_F(AudioSceneData, BubblesReachTheVoiceByAudioTypeName) {
    t.TheWorld.Scenes().LoadNow("Audio", LoadMode::Additive);
    t.Step(1);
    AudioManager* manager = AudioManager::instance.Get();
    // The first argument is an audio type name in text form, which must lead to the clip in the
    // manager's "doorBuzzer" field.
    ASSERT_TRUE(InvokeOperation(nullptr, "AudioManager", "PlayTextSound", {"DoorBuzzer", 0.0, 0.1}, "test"));
    // The wait is longer than both times passed in, yet shorter than the clip's 1.0 second, so the
    // buzzer is still playing when it is looked up.
    t.StepSeconds(0.2);
    std::vector<AudioSource*> buzz = test::AudioRig::Playing(manager->SfxBuffer(), "sfx_doorBuzzer");
    ASSERT_EQ(buzz.size(), 1u);
    EXPECT_FALSE(buzz[0]->Loop);
    EXPECT_EQ(buzz[0]->OutputGroup.Name(), "Bubbles");
}

} // namespace
} // namespace pw::game
