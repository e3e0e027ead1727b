/*
 * Carries values both ways between a Slider or Dropdown and the settings manager. OnCreate hooks
 * the widget's change event, Show reads the value in force into the widget, and Changed hands the
 * widget over to ChangePreference, which reads the value from it.
 */
#include "game/settings/PreferenceWidget.h"

#include "game/settings/PlayerPreferences.h"
#include "game/settings/SettingsManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"

namespace pw::game {

PW_COMPONENT(PreferenceWidget, Component)

void PreferenceWidget::Describe(TypeBuilder<PreferenceWidget>& t) {
    t.Field("Key", &PreferenceWidget::Key);
}

void PreferenceWidget::OnCreate() {
    Ref<PreferenceWidget> self(this);
    auto listener = [self](const std::vector<Value>&) {
        // The listener holds a Ref and not a bare this, so a call that finds the component gone
        // does nothing.
        if (PreferenceWidget* widget = self.Get()) {
            widget->Changed();
        }
    };
    if (auto* slider = GetObject().Get<Slider>()) {
        slider->OnValueChanged.AddListener(listener);
    } else if (auto* dropdown = GetObject().Get<Dropdown>()) {
        dropdown->OnValueChanged.AddListener(listener);
    } else {
        Log::Error("PreferenceWidget on " + GetObject().Path() + ": no Slider or Dropdown on the object");
    }
}

void PreferenceWidget::Show() {
    float value = PlayerPreference(GetWorld(), Key);
    if (auto* slider = GetObject().Get<Slider>()) {
        // Set without notifying: otherwise showing a value would run Changed and record it as a
        // preference waiting for confirm.
        slider->SetValueWithoutNotify(value);
    } else if (auto* dropdown = GetObject().Get<Dropdown>()) {
        dropdown->SetValueWithoutNotify(static_cast<int>(value));
    }
}

void PreferenceWidget::Changed() {
    SettingsManager* manager = SettingsManager::Instance();
    if (manager == nullptr) {
        return;
    }
    if (auto* slider = GetObject().Get<Slider>()) {
        manager->ChangePreference(Key, slider);
    } else if (auto* dropdown = GetObject().Get<Dropdown>()) {
        manager->ChangePreference(Key, dropdown);
    }
}

} // namespace pw::game
