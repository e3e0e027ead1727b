#pragma once

#include "platform/core/Component.h"

#include <string>

namespace pw::game {

// Binds the Slider or Dropdown on its object to a player preference (PlayerPreferences.h): the
// widget shows the preference in force when enabled and on the first frame, and each change of
// the widget goes to SettingsManager::ChangePreference (a drop-down's selected index is the
// value). Cancel sets the widget back through the manager.
class PreferenceWidget : public Component {
    PW_TYPE(PreferenceWidget)
public:
    // The preference's settings-store key, e.g. "TextSpeed".
    std::string Key;

    static void Describe(TypeBuilder<PreferenceWidget>& t);

    void OnCreate() override;
    void OnEnable() override { Show(); }
    void OnFirstFrame() override { Show(); }

private:
    void Show();
    void Changed();
};

} // namespace pw::game
