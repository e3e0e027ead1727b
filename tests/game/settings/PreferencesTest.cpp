/*
 * Follows a player preference between a settings widget, the value in force and the store. A
 * change on the widget counts at once, SettingsConfirmed writes it to the store, and
 * CancelSettings puts value and widget back to what is stored. The first two tests share a rig
 * with a manager and one slider, while the last one reads straight from the store.
 */
#include "SettingsRig.h"

#include "game/settings/PlayerPreferences.h"
#include "game/settings/PreferenceWidget.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

using test::SettingsRig;

struct PreferenceRig : SettingsRig {
    PreferenceRig() {
        MakeManager();
        Object* object = t.Make("TextSpeed");
        // Inactive until the slider's range and the widget's Key are set, so that the widget does
        // not start up without them.
        object->SetActive(false);
        slider = object->Add<Slider>();
        slider->MinValue = 0.5f;
        slider->MaxValue = 2.0f;
        object->Add<PreferenceWidget>()->Key = Preference::TextSpeed;
        object->SetActive(true);
        t.Step();
    }
    float InForce() { return PlayerPreference(W(), Preference::TextSpeed); }
    Slider* slider = nullptr;
};

TEST(Preferences, AWidgetChangeIsInForceAtOnceAndStoredOnlyOnConfirm) {
    PreferenceRig r;
    EXPECT_FLOAT_EQ(r.slider->GetValue(), 1.0f); // the default, shown
    r.slider->SetValue(1.5f);
    EXPECT_FLOAT_EQ(r.InForce(), 1.5f);
    EXPECT_FALSE(r.Store().HasKey(Preference::TextSpeed));
    r.Send("SettingsConfirmed");
    EXPECT_FLOAT_EQ(r.Store().GetFloat(Preference::TextSpeed), 1.5f);
}

TEST(Preferences, CancelTakesBackTheValueAndTheWidget) {
    PreferenceRig r;
    r.slider->SetValue(1.5f);
    r.Send("SettingsConfirmed");
    r.slider->SetValue(0.5f);
    // Goes back to the confirmed 1.5, not to the default of 1.
    r.Send("CancelSettings");
    EXPECT_FLOAT_EQ(r.InForce(), 1.5f);
    EXPECT_FLOAT_EQ(r.slider->GetValue(), 1.5f);
    EXPECT_FLOAT_EQ(r.Store().GetFloat(Preference::TextSpeed), 1.5f);
}

TEST(Preferences, StoredValuesAreReadWithinTheirRange) {
    SettingsRig r; // no manager: the store answers
    struct Case {
        const char* Key;
        float Stored;
        float Expected;
    };
    // The rows show the ranges at work: TextSpeed 0.25 to 4, MiniGameAssist 0 to 1, TextSize 0.85
    // to 1.5.
    for (const Case& c :
         {Case{Preference::TextSpeed, 10.0f, 4.0f}, Case{Preference::TextSpeed, 0.0f, 0.25f},
          Case{Preference::MiniGameAssist, 0.0f, 0.0f}, Case{Preference::MiniGameAssist, 7.0f, 1.0f},
          Case{Preference::TextSize, 3.0f, 1.5f}, Case{Preference::TextSize, 0.1f, 0.85f},
          Case{Preference::TextSize, 1.25f, 1.25f}}) {
        SCOPED_TRACE(c.Key);
        r.Store().SetFloat(c.Key, c.Stored);
        EXPECT_FLOAT_EQ(PlayerPreference(r.W(), c.Key), c.Expected);
    }
    // A new rig, because r's store now holds values for these keys and would not show the
    // defaults.
    SettingsRig fresh;
    EXPECT_FLOAT_EQ(PlayerPreference(fresh.W(), Preference::MiniGameAssist), 1.0f);
    EXPECT_FLOAT_EQ(PlayerPreference(fresh.W(), Preference::TextSize), 1.0f);
}

} // namespace
} // namespace pw::game
