/*
 * Checks the settings widgets one at a time against a real manager, store, screen and sound
 * engine. A test usually seeds the store, makes the manager, then makes the widget, because the
 * widget takes its first selection from what the manager holds. A change then travels from the
 * widget's event through ChangeSettings to the screen or sound, while the store waits for
 * SettingsConfirmed, and CancelSettings brings the stored value back. The language selector tests
 * differ: they use no manager and expect the choice to be stored straight away.
 */
#include "SettingsRig.h"

#include "game/settings/FullscreenDropdown.h"
#include "game/settings/InitSlider.h"
#include "game/settings/LanguageSelector.h"
#include "game/settings/ResolutionDropdown.h"
#include "platform/fsm/StateMachine.h"

#include <gtest/gtest.h>

#include <vector>

namespace pw::game {
namespace {

using test::SettingsRig;

// The lambda runs while MakeWidget still holds the object inactive, so both options are in place
// before FullscreenDropdown becomes active and selects one of them.
Dropdown* MakeFullscreenDropdown(SettingsRig& r) {
    return r.MakeWidget<Dropdown>("Fullscreen", "ChangeFullscreen", [](Object& o, Dropdown& d) {
        d.AddOptions({"Full screen", "Windowed"});
        o.Add<FullscreenDropdown>();
    });
}

// Capturing existing by reference is sound because MakeWidget calls the lambda before it returns
// and does not keep it.
Dropdown* MakeResolutionDropdown(SettingsRig& r, std::vector<std::string> existing = {}) {
    return r.MakeWidget<Dropdown>("Resolution", "ChangeResolution", [&](Object& o, Dropdown& d) {
        d.AddOptions(existing);
        o.Add<ResolutionDropdown>();
    });
}

TEST(FullscreenDropdown, OptionOneGoesWindowedAndConfirmStoresZero) {
    SettingsRig r;
    r.Store().SetInt("Fullscreen", 1);
    r.MakeManager();
    Dropdown* dropdown = MakeFullscreenDropdown(r);
    r.t.Step();
    ASSERT_EQ(dropdown->GetValue(), 0);
    ASSERT_TRUE(r.Screen().IsFullScreen());

    dropdown->SetValue(1);
    EXPECT_FALSE(r.Screen().IsFullScreen());
    r.Send("SettingsConfirmed");
    // The fallback of -1 tells a stored 0 apart from a key that is absent, which a fallback of 0
    // would hide.
    EXPECT_EQ(r.Store().GetInt("Fullscreen", -1), 0);
}

TEST(FullscreenDropdown, CancelReselectsTheStoredModeAndThatReappliesIt) {
    SettingsRig r;
    r.Store().SetInt("Fullscreen", 1);
    r.MakeManager();
    Dropdown* dropdown = MakeFullscreenDropdown(r);
    r.t.Step();
    dropdown->SetValue(1);
    ASSERT_FALSE(r.Screen().IsFullScreen());

    r.Send("CancelSettings");
    EXPECT_EQ(dropdown->GetValue(), 0);
    EXPECT_TRUE(r.Screen().IsFullScreen());
    EXPECT_EQ(r.Store().GetInt("Fullscreen"), 1);
}

TEST(FullscreenDropdown, ShowsWindowedForAnyStoredValueButOne) {
    // Pairs of stored value and expected option. The 2 shows that the comparison is with exactly
    // 1, not with any nonzero value.
    const std::vector<std::pair<int, int>> cases = {{1, 0}, {0, 1}, {2, 1}};
    for (auto [stored, option] : cases) {
        SettingsRig r;
        r.Store().SetInt("Fullscreen", stored);
        r.MakeManager();
        Dropdown* dropdown = MakeFullscreenDropdown(r);
        // No step comes before this check: the selection must already be right when MakeWidget has
        // activated the object.
        EXPECT_EQ(dropdown->GetValue(), option) << stored;
    }
}

TEST(ResolutionDropdown, AddsOneLabelPerResolutionAfterTheExistingOptions) {
    SettingsRig r;
    r.MakeManager();
    Dropdown* dropdown = MakeResolutionDropdown(r, {"Custom"});
    r.t.Step();
    const std::vector<std::string> expected = {"Custom",   "800x600",  "1024x768", "1280x720",
                                               "1366x768", "1600x900", "1920x1080"};
    EXPECT_EQ(dropdown->Options, expected);
    // The stored index counts the manager's list, whatever came before it.
    EXPECT_EQ(dropdown->GetValue(), 5);
}

TEST(ResolutionDropdown, SelectsTheStoredResolutionOnTheFirstFrameAndOnEachEnable) {
    SettingsRig r;
    r.Store().SetInt("Resolution", 2);
    r.MakeManager();
    Dropdown* dropdown = MakeResolutionDropdown(r);
    r.t.Step();
    EXPECT_EQ(dropdown->GetValue(), 2);

    // Moves the selection to 4 without raising the change event, so the store keeps 2 and enabling
    // the object again has a difference to correct.
    dropdown->SetValueWithoutNotify(4);
    dropdown->GetObject().SetActive(false);
    dropdown->GetObject().SetActive(true);
    EXPECT_EQ(dropdown->GetValue(), 2);
}

TEST(ResolutionDropdown, ASelectionAppliesAtOnceAndConfirmStoresIt) {
    SettingsRig r;
    r.Store().SetInt("Resolution", 2);
    r.MakeManager();
    Dropdown* dropdown = MakeResolutionDropdown(r);
    r.t.Step();

    dropdown->SetValue(0);
    EXPECT_EQ(r.Screen().Width(), 800);
    // The screen has already changed to 800x600, yet the store must keep 2 until the confirm
    // event, or a cancel would have nothing to return to.
    EXPECT_EQ(r.Store().GetInt("Resolution"), 2);
    r.Send("SettingsConfirmed");
    EXPECT_EQ(r.Store().GetInt("Resolution"), 0);
}

TEST(ResolutionDropdown, CancelReselectsTheStoredResolutionAndThatReappliesIt) {
    SettingsRig r;
    r.Store().SetInt("Resolution", 2);
    r.MakeManager();
    Dropdown* dropdown = MakeResolutionDropdown(r);
    r.t.Step();
    dropdown->SetValue(4);
    ASSERT_EQ(r.Screen().Width(), 1600);

    // Stored index 2 is 1280x720. The screen was 1600 wide just before, so the sizes below show
    // that cancel resizes the screen as well as moving the selection.
    r.Send("CancelSettings");
    EXPECT_EQ(dropdown->GetValue(), 2);
    EXPECT_EQ(r.Screen().Width(), 1280);
    EXPECT_EQ(r.Screen().Height(), 720);
}

TEST(ResolutionDropdown, WithoutAManagerItReportsAndAddsNothing) {
    SettingsRig r;
    Dropdown* dropdown = MakeResolutionDropdown(r);
    r.t.Step();
    EXPECT_TRUE(dropdown->Options.empty());
    EXPECT_TRUE(r.t.Log.Has(
        LogLevel::Error, "ResolutionDropdown: no SettingsManager instance to list the resolutions of (object "
                         "Resolution)"));
}

TEST(InitSlider, ShowsTheMasterVolume) {
    SettingsRig r;
    r.Store().SetFloat("VolumeLevel", 0.35f);
    r.MakeManager();
    Slider* slider =
        r.MakeWidget<Slider>("Volume", "ChangeVolume", [](Object& o, Slider&) { o.Add<InitSlider>(); });
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.35f);

    // Sets the engine's volume directly, bypassing the manager and the store. The slider must pick
    // it up on the next step, so it follows the live volume and not the stored 0.35.
    r.W().Get<SoundEngine>().SetListenerVolume(0.6f);
    r.t.Step();
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.6f);
}

TEST(InitSlider, ReportsAMissingSlider) {
    SettingsRig r;
    Object* object = r.t.Make("Volume");
    object->Add<InitSlider>();
    EXPECT_TRUE(r.t.Log.Has(LogLevel::Error, "InitSlider: no Slider on object Volume"));
}

TEST(ChangeSettings, FindsTheWidgetNamedByItsArgument) {
    SettingsRig r;
    r.MakeManager();
    Object* panel = r.t.Make("Panel");
    panel->Add<ChangeSettings>();
    Object* sliderObject = r.t.Make("Volume", panel);
    auto* slider = sliderObject->Add<Slider>();
    // The call targets the panel, which holds ChangeSettings but no slider. The argument Volume
    // names the child to read the value from; the slider's own object has no ChangeSettings.
    DesignerCall call{Ref<Object>(panel), "ChangeSettings", "ChangeVolume", {"Volume"}, true};
    slider->OnValueChanged.Calls.push_back(call);

    slider->SetValue(0.7f);
    EXPECT_FLOAT_EQ(r.Volume(), 0.7f);
    // The slider is remembered, so a cancel puts it back.
    r.Send("CancelSettings");
    // 0.4 is the default volume MakeManager sets; the 0.7 was never confirmed, so it is dropped.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.4f);
}

TEST(ChangeSettings, ReportsAMissingWidgetOrManager) {
    struct Case {
        bool WithManager;
        std::string Operation;
        Value Arg;
        std::string Error;
    };
    // The first case passes a number, which names no object, so the search falls to the panel
    // itself, and that has no Slider. The second names an object that does not exist. The third
    // has nothing to carry out the change.
    const std::vector<Case> cases = {
        {true, "ChangeVolume", 1, "ChangeSettings: ChangeVolume finds no Slider on object Panel"},
        {true, "ChangeResolution", "Nowhere",
         "ChangeSettings: ChangeResolution names no object Nowhere (object Panel)"},
        {false, "ChangeLanguage", "German", "ChangeSettings: no SettingsManager instance for ChangeLanguage"},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case gives it an empty log, so an error from an earlier case cannot
        // satisfy a later check.
        SettingsRig r;
        if (c.WithManager) {
            r.MakeManager();
        }
        Object* panel = r.t.Make("Panel");
        panel->Add<ChangeSettings>();
        InvokeOperation(panel, "ChangeSettings", c.Operation, {c.Arg}, "test");
        EXPECT_TRUE(r.t.Log.Has(LogLevel::Error, c.Error)) << c.Operation;
    }
}

// A language selector beside a two-state machine that leaves ChooseLanguage on StartExternal. The
// two are left unconnected, so a test that wants the event delivered must set ExternalStateMachine
// itself.
struct LanguageRig {
    LanguageRig() {
        Object* machineObject = r.t.Make("FirstRun");
        machine = machineObject->Add<StateMachine>();
        machine->AddState("ChooseLanguage");
        machine->AddState("Started");
        machine->AddTransition("ChooseLanguage", "StartExternal", "Started");
        selector = r.t.Make("Languages")->Add<LanguageSelector>();
        // The tests rely on this step having run: they expect the machine to be in ChooseLanguage
        // when they begin.
        r.t.Step();
    }
    SettingsRig r;
    StateMachine* machine = nullptr;
    LanguageSelector* selector = nullptr;
};

TEST(LanguageSelector, StoresTheLanguageAndSendsStartExternal) {
    LanguageRig l;
    l.selector->ExternalStateMachine = Ref<StateMachine>(l.machine);
    ASSERT_EQ(l.machine->CurrentState(), "ChooseLanguage");

    l.selector->ChangeLanguage("German");
    EXPECT_EQ(l.r.Language(), "German");
    EXPECT_EQ(l.r.Store().GetString("Language"), "German");
    EXPECT_EQ(l.machine->CurrentState(), "Started");
}

// A missing machine costs the event and logs an error, but the language must still reach the
// store.
TEST(LanguageSelector, WithoutAMachineStillKeepsTheChoice) {
    LanguageRig l;
    l.selector->ChangeLanguage("French");
    EXPECT_EQ(l.r.Store().GetString("Language"), "French");
    EXPECT_EQ(l.machine->CurrentState(), "ChooseLanguage");
    EXPECT_TRUE(l.r.t.Log.Has(
        LogLevel::Error,
        "LanguageSelector: no ExternalStateMachine to send StartExternal to (object Languages)"));
}

} // namespace
} // namespace pw::game
