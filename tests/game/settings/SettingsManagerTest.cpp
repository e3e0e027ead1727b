/*
 * Drives a SettingsManager through a SettingsRig and follows the settings between the store, the
 * volume, the language and the screen. When it is made, the manager applies what is stored and
 * falls back on defaults for the rest, so a test has to fill the store before it calls
 * MakeManager. Later changes take effect at once but reach the store only with SettingsConfirmed,
 * and CancelSettings returns to the stored values. The screen's size and mode are also written at
 * quit, under keys of their own.
 */
#include "SettingsRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace pw::game {
namespace {

using test::SettingsRig;

// Every default but the language: "Language" stored tells the boot screen that the player chose
// one, so it waits for that choice (quitting at the language screen asks again next time).
TEST(SettingsManager, FirstRunWritesEveryDefaultButTheLanguageAndSwitchesToTheLastResolutionInFullScreen) {
    SettingsRig r;
    ASSERT_FALSE(r.Screen().IsFullScreen());
    SettingsManager* manager = r.MakeManager(0.4f, "French");

    EXPECT_EQ(SettingsManager::Instance(), manager);
    // The fallback of -1 is no possible volume, so a missing key cannot pass for a stored one; the
    // integer reads below use it the same way.
    EXPECT_FLOAT_EQ(r.Store().GetFloat("VolumeLevel", -1.0f), 0.4f);
    EXPECT_FALSE(r.Store().HasKey("Language"));
    // The mode in force before the default resolution took over.
    EXPECT_EQ(r.Store().GetInt("Fullscreen", -1), 0);
    // The setting is an index into the list of resolutions, and 5 is the last of six, 1920 x 1080.
    EXPECT_EQ(r.Store().GetInt("Resolution", -1), 5);

    EXPECT_FLOAT_EQ(r.Volume(), 0.4f);
    EXPECT_EQ(r.Language(), "French");
    EXPECT_EQ(r.Screen().Width(), 1920);
    EXPECT_EQ(r.Screen().Height(), 1080);
    EXPECT_TRUE(r.Screen().IsFullScreen());
}

TEST(SettingsManager, AppliesTheStoredSettingsWithoutRewritingThem) {
    SettingsRig r;
    r.Store().SetFloat("VolumeLevel", 0.25f);
    r.Store().SetString("Language", "German");
    r.Store().SetInt("Fullscreen", 1);
    r.Store().SetInt("Resolution", 1);
    // The defaults given here differ from the stored values, so falling back on them by mistake
    // would show.
    r.MakeManager(0.9f, "French");

    EXPECT_FLOAT_EQ(r.Volume(), 0.25f);
    EXPECT_EQ(r.Language(), "German");
    // Index 1 in the list is 1024 x 768.
    EXPECT_EQ(r.Screen().Width(), 1024);
    EXPECT_EQ(r.Screen().Height(), 768);
    EXPECT_TRUE(r.Screen().IsFullScreen());
    EXPECT_FLOAT_EQ(r.Store().GetFloat("VolumeLevel"), 0.25f);
    EXPECT_EQ(r.Store().GetString("Language"), "German");
    EXPECT_EQ(r.Store().GetInt("Resolution"), 1);
}

TEST(SettingsManager, KeepsOneEntryPerWidthAndHeightWithTheFirstRefreshRate) {
    struct Case {
        std::vector<Resolution> Modes;
        std::vector<Resolution> Expected;
    };
    const std::vector<Case> cases = {
        {{{1920, 1080, 60}, {1920, 1080, 144}}, {{1920, 1080, 60}}},
        {{{1920, 1080, 144}, {1920, 1080, 60}}, {{1920, 1080, 144}}},
        {{{1280, 720, 60}, {800, 600, 75}, {1280, 720, 120}, {800, 600, 60}, {1280, 1024, 60}},
         {{1280, 720, 60}, {800, 600, 75}, {1280, 1024, 60}}},
        {{}, {}},
    };
    // Width and height together decide what counts as a repeat, and the order of first appearance
    // is kept. In the third row 1280 x 720 at 120 and 800 x 600 at 60 are dropped, while 1280 x
    // 1024 stays because its height is new.
    for (const Case& c : cases) {
        std::vector<Resolution> got = SettingsManager::DistinctResolutions(c.Modes);
        // An assertion, because the loop below indexes both lists by the length of the first.
        ASSERT_EQ(got.size(), c.Expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Width, c.Expected[i].Width) << i;
            EXPECT_EQ(got[i].Height, c.Expected[i].Height) << i;
            EXPECT_EQ(got[i].RefreshRate, c.Expected[i].RefreshRate) << i;
        }
    }
}

TEST(SettingsManager, ListsTheScreensResolutionsOncePerSize) {
    SettingsRig r;
    SettingsManager* manager = r.MakeManager();
    const std::vector<Resolution>& list = manager->GetResolutions();
    // Six entries, so the valid indexes elsewhere in these tests run from 0 to 5.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.back().Width, 1920);
    EXPECT_EQ(list.back().Height, 1080);
    EXPECT_EQ(list.back().RefreshRate, 60);
}

TEST(SettingsManager, ClampsTheVolumeIntoZeroToOne) {
    SettingsRig r;
    SettingsManager* manager = r.MakeManager();
    const std::vector<std::pair<float, float>> cases = {
        {1.5f, 1.0f}, {-0.5f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}};
    for (auto [given, applied] : cases) {
        manager->ChangeVolume(given);
        EXPECT_FLOAT_EQ(r.Volume(), applied) << given;
    }
}

TEST(SettingsManager, CancelAfterMovingTheSliderRestoresTheStoredVolume) {
    SettingsRig r;
    r.Store().SetFloat("VolumeLevel", 0.5f);
    r.MakeManager();
    // The slider is tied to the manager's ChangeVolume by name, so setting its value is enough to
    // change the volume.
    Slider* slider = r.MakeWidget<Slider>("Volume", "ChangeVolume");
    slider->SetValue(0.8f);
    // Makes sure the volume really moved; otherwise the checks after the cancel would hold even if
    // it did nothing.
    ASSERT_FLOAT_EQ(r.Volume(), 0.8f);

    r.Send("CancelSettings");
    EXPECT_FLOAT_EQ(r.Volume(), 0.5f);
    // The widget has to follow as well, or it would show a volume that is no longer in force.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(r.Store().GetFloat("VolumeLevel"), 0.5f);
}

TEST(SettingsManager, ConfirmAfterMovingTheSliderStoresItsVolume) {
    SettingsRig r;
    r.Store().SetFloat("VolumeLevel", 0.5f);
    r.MakeManager();
    Slider* slider = r.MakeWidget<Slider>("Volume", "ChangeVolume");
    slider->SetValue(0.8f);

    r.Send("SettingsConfirmed");
    EXPECT_FLOAT_EQ(r.Store().GetFloat("VolumeLevel"), 0.8f);
    // Cancel returns to the stored value, which is 0.8 since the confirm, so nothing moves back to
    // 0.5.
    r.Send("CancelSettings");
    EXPECT_FLOAT_EQ(r.Volume(), 0.8f);
}

TEST(SettingsManager, ConfirmStoresTheLanguageAndCancelGoesBackToTheStoredOne) {
    SettingsRig r;
    SettingsManager* manager = r.MakeManager(0.4f, "English");
    manager->ChangeLanguage("German");
    // Nothing is stored under "Language" yet, so cancel goes back to the default the manager was
    // made with.
    r.Send("CancelSettings");
    EXPECT_EQ(r.Language(), "English");

    manager->ChangeLanguage("French");
    r.Send("SettingsConfirmed");
    EXPECT_EQ(r.Store().GetString("Language"), "French");
    EXPECT_EQ(manager->GetCurrentLanguange(), "French");
}

TEST(SettingsManager, ConfirmWithoutTheResolutionDropdownLeavesTheStoredResolution) {
    SettingsRig r;
    r.Store().SetInt("Resolution", 2);
    SettingsManager* manager = r.MakeManager();
    manager->ChangeResolution(4);
    // The screen now shows entry 4 while the store still says 2, so a confirm that wrote the index
    // in use would be noticed.
    ASSERT_EQ(r.Screen().Width(), 1600);

    r.Send("SettingsConfirmed");
    EXPECT_EQ(r.Store().GetInt("Resolution"), 2);
}

TEST(SettingsManager, ChangingTheResolutionKeepsTheFullScreenMode) {
    SettingsRig r;
    SettingsManager* manager = r.MakeManager();
    // Both modes are tried, so a resolution change that forced either one would fail.
    for (bool fullscreen : {true, false}) {
        manager->ChangeFullscreen(fullscreen);
        manager->ChangeResolution(0);
        EXPECT_EQ(r.Screen().Width(), 800);
        EXPECT_EQ(r.Screen().Height(), 600);
        EXPECT_EQ(r.Screen().IsFullScreen(), fullscreen);
    }
}

TEST(SettingsManager, AStoredResolutionBeyondTheListLeavesTheResolution) {
    SettingsRig r;
    // One past the last valid index of 5.
    r.Store().SetInt("Resolution", 6);
    r.MakeManager();
    EXPECT_EQ(r.Screen().Width(), 1280);
    EXPECT_EQ(r.Screen().Height(), 720);
    EXPECT_TRUE(r.t.Log.Has(LogLevel::Warning,
                            "SettingsManager: resolution index 6 is outside the 6 supported "
                            "resolutions; the resolution is unchanged"));
    // The unusable index is reported but not overwritten.
    EXPECT_EQ(r.Store().GetInt("Resolution"), 6);
}

TEST(SettingsManager, WritesTheScreenSizeAndModeAtQuit) {
    SettingsRig r;
    SettingsManager* manager = r.MakeManager();
    manager->ChangeResolution(3);
    manager->ChangeFullscreen(false);
    // These keys must come from the quit itself, not from the changes made before it.
    ASSERT_FALSE(r.Store().HasKey("Screenmanager Resolution Width"));

    r.W().NotifyQuit();
    // Index 3 in the list is 1366 x 768.
    EXPECT_EQ(r.Store().GetInt("Screenmanager Resolution Width"), 1366);
    EXPECT_EQ(r.Store().GetInt("Screenmanager Resolution Height"), 768);
    EXPECT_EQ(r.Store().GetInt("Screenmanager Is Fullscreen mode", -1), 0);
}

TEST(SettingsManager, AHeadlessRunStoresTheSizeItDrawsAndAChangeReachesTheNextFrame) {
    SettingsRig r;
    r.Screen().OfferModes({}); // the frame offers its own size, as a headless run with --size does
    ASSERT_TRUE(r.Screen().OpenHeadless(320, 180));
    SettingsManager* manager = r.MakeManager();
    // The frame's own size is the only entry, so the index stored for it is 0.
    ASSERT_EQ(manager->GetResolutions().size(), 1u);
    EXPECT_EQ(r.Store().GetInt("Resolution", -1), 0);
    // A frame has to be drawn before its picture can be read back.
    r.t.Step();
    EXPECT_EQ(r.Screen().ReadScreen()->Width(), 320);
    r.W().NotifyQuit();
    EXPECT_EQ(r.Store().GetInt("Screenmanager Resolution Width"), 320);
    EXPECT_EQ(r.Store().GetInt("Screenmanager Resolution Height"), 180);
}

TEST(SettingsManager, AStoredVolumeOutsideZeroToOneIsClampedAndStoredWithAWarning) {
    const std::pair<float, float> cases[] = {{-0.5f, 0.0f}, {3.0f, 1.0f}};
    // Each row gets a rig of its own, so that neither a manager nor stored values carry over from
    // the row before.
    for (const auto& [stored, used] : cases) {
        SettingsRig r;
        r.Store().SetFloat("VolumeLevel", stored);
        // An unrelated key, to show that correcting the volume leaves the rest of the store alone.
        r.Store().SetInt("chapterProgress", 4);
        r.MakeManager(0.4f);
        EXPECT_FLOAT_EQ(r.Volume(), used) << stored;
        EXPECT_FLOAT_EQ(r.Store().GetFloat("VolumeLevel"), used) << stored;
        EXPECT_EQ(r.Store().GetInt("chapterProgress"), 4);
        EXPECT_TRUE(r.t.Log.HasContaining(LogLevel::Warning, "the stored \"VolumeLevel\" is not a volume"));
    }
    SettingsRig asInt; // a volume stored as an integer is no volume either
    asInt.Store().SetInt("VolumeLevel", 1);
    asInt.MakeManager(0.4f);
    // The integer 1 is not read as full volume: the default of 0.4 is used and stored in its
    // place.
    EXPECT_FLOAT_EQ(asInt.Store().GetFloat("VolumeLevel", -1.0f), 0.4f);
}

TEST(SettingsManager, ASecondManagerDestroysItselfAndLeavesTheFirstInCharge) {
    SettingsRig r;
    SettingsManager* first = r.MakeManager();
    // Changed between the two managers, so that a second one applying the store would be heard as
    // 0.7.
    r.Store().SetFloat("VolumeLevel", 0.7f);
    SettingsManager* second = r.MakeManager();
    Object* secondObject = &second->GetObject();
    // A Ref becomes empty when its object is destroyed, which a plain pointer could not show.
    Ref<Object> watch(secondObject);
    r.t.Step();

    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(SettingsManager::Instance(), first);
    // The stored volume was not applied again by the duplicate.
    EXPECT_FLOAT_EQ(r.Volume(), 0.4f);
    // Set on the sound engine directly, past the manager: confirming stores the volume in force,
    // and the 0.2 arriving in the store shows that the first manager still listens.
    r.W().Get<SoundEngine>().SetListenerVolume(0.2f);
    r.Send("SettingsConfirmed");
    EXPECT_FLOAT_EQ(r.Store().GetFloat("VolumeLevel"), 0.2f);
}

TEST(SettingsManager, TheInstanceIsEmptyOnceTheManagerIsDestroyed) {
    SettingsRig r;
    SettingsManager* manager = r.MakeManager();
    r.W().DestroyImmediate(&manager->GetObject());
    EXPECT_EQ(SettingsManager::Instance(), nullptr);
    // No listener is left behind to answer the settings screen.
    r.Store().SetFloat("VolumeLevel", 0.9f);
    // A listener left over would apply the stored 0.9; the volume staying at 0.4 shows that none
    // answers.
    r.Send("CancelSettings");
    EXPECT_FLOAT_EQ(r.Volume(), 0.4f);
}

TEST(SettingsManager, IgnoresOtherAndEmptyGameEvents) {
    SettingsRig r;
    SettingsManager* manager = r.MakeManager();
    manager->ChangeVolume(0.9f);
    // An empty name, a known event in the wrong case and an unrelated event: names are compared
    // exactly.
    for (const char* name : {"", "settingsconfirmed", "BackToMenu"}) {
        r.Send(name);
    }
    // The store keeps the first run's 0.4, so nothing was confirmed, and the volume keeps 0.9, so
    // nothing was cancelled.
    EXPECT_FLOAT_EQ(r.Store().GetFloat("VolumeLevel"), 0.4f);
    EXPECT_FLOAT_EQ(r.Volume(), 0.9f);
}

TEST(SettingsManager, DesignerCallsReachItsOperationsByName) {
    SettingsRig r;
    r.MakeManager();
    DesignerEvent clicked;
    // No target object is given; the type's name is enough for the call to reach the manager.
    clicked.Calls.push_back({nullptr, "SettingsManager", "ChangeVolume", {0.6}, false});
    clicked.Calls.push_back({nullptr, "SettingsManager", "ChangeFullscreen", {false}, false});
    // Has to come last, because the calls run in order and this one stores what the two before it
    // changed.
    clicked.Calls.push_back({nullptr, "SettingsManager", "ConfirmSettings", {}, false});
    clicked.Raise();
    EXPECT_FLOAT_EQ(r.Store().GetFloat("VolumeLevel"), 0.6f);
    EXPECT_EQ(r.Store().GetInt("Fullscreen", -1), 0);
    EXPECT_EQ(r.t.Log.Count(LogLevel::Error), 0);
}

TEST(SettingsManager, TheSettingsSurviveARestartThroughTheStoreFile) {
    const std::string file = pw::test::MakeTempDir() + "/settings.json";
    WorldOptions options = pw::test::TestWorld::DefaultOptions();
    options.SettingsFile = file;
    {
        // Lives in an inner block, so that the first world is gone before a second one opens the
        // same file.
        SettingsRig r(options);
        SettingsManager* manager = r.MakeManager();
        manager->ChangeVolume(0.3f);
        manager->ChangeLanguage("German");
        manager->ChangeFullscreen(false);
        r.Send("SettingsConfirmed");
        r.t.Step();
    }
    ASSERT_TRUE(std::filesystem::exists(file));
    SettingsRig r(options);
    r.MakeManager();
    EXPECT_FLOAT_EQ(r.Volume(), 0.3f);
    EXPECT_EQ(r.Language(), "German");
    EXPECT_FALSE(r.Screen().IsFullScreen());
    // The first run stored its default resolution, index 5, and changing the full-screen mode did
    // not touch it.
    EXPECT_EQ(r.Screen().Width(), 1920);
}

TEST(SettingsManager, ACorruptStoreFileStillStartsWithTheDefaults) {
    const std::string file = pw::test::MakeTempDir() + "/settings.json";
    // The text begins with a well-formed volume of 0.2 on purpose: the manager must start from its
    // default of 0.4, not from a value out of a half-read file.
    pw::test::WriteFile(file, "{\"VolumeLevel\": 0.2, trailing garbage");
    WorldOptions options = pw::test::TestWorld::DefaultOptions();
    options.SettingsFile = file;
    SettingsRig r(options);
    r.MakeManager(0.4f, "French");
    r.t.Step();

    EXPECT_GE(r.t.Log.Count(LogLevel::Warning), 1);
    EXPECT_FLOAT_EQ(r.Volume(), 0.4f);
    EXPECT_EQ(r.Language(), "French");
    EXPECT_EQ(r.Store().GetInt("Resolution", -1), 5);
    // A file that could not be read must not keep the store from writing to it again.
    ASSERT_TRUE(r.Store().Save());
    EXPECT_NE(pw::test::ReadFile(file).find("VolumeLevel"), std::string::npos);
}

} // namespace
} // namespace pw::game
