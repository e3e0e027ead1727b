#pragma once

#include "platform/core/Component.h"
#include "platform/render/ScreenMode.h"
#include "platform/uikit/GameEvents.h"

#include <map>
#include <string>
#include <vector>

namespace pw {
class Slider;
class Dropdown;
} // namespace pw

namespace pw::game {

// The owner of the player's settings: master volume, language, screen resolution and
// full-screen mode. At creation it applies what the settings store holds and writes the
// defaults of whatever is missing. While the settings screen is open its controls apply each
// change at once; the game event "SettingsConfirmed" stores what is in force, "CancelSettings"
// goes back to what is stored.
//
// A single scene-surviving instance; a later one destroys its own object.
class SettingsManager : public Component {
    PW_TYPE(SettingsManager)
public:
    static constexpr const char* VolumeKey = "VolumeLevel";
    static constexpr const char* LanguageKey = "Language";
    static constexpr const char* FullscreenKey = "Fullscreen";
    static constexpr const char* ResolutionKey = "Resolution";
    // Written at quit.
    static constexpr const char* ScreenWidthKey = "Screenmanager Resolution Width";
    static constexpr const char* ScreenHeightKey = "Screenmanager Resolution Height";
    static constexpr const char* ScreenFullscreenKey = "Screenmanager Is Fullscreen mode";

    static constexpr const char* ConfirmedEvent = "SettingsConfirmed";
    static constexpr const char* CancelEvent = "CancelSettings";

    // Master volume, 0..1, used when none is stored. Default 1.
    float DefaultVolume = 1.0f;
    // A language of the localisation tables, used when none is stored. Default "English".
    std::string DefaultLanguage = "English";

    // The live instance, or nullptr.
    static SettingsManager* Instance();

    static void Describe(TypeBuilder<SettingsManager>& t);

    // The listener's volume over the whole mix, clamped into 0..1.
    void ChangeVolume(float volume);
    // Remembers the slider for a cancel, then applies its value.
    void ChangeVolume(Slider* slider);
    // An unknown language is reported by the localisation and changes nothing.
    void ChangeLanguage(const std::string& language);
    // The stored language, or empty text when none is stored. (The name is the one scene data
    // already use.)
    std::string GetCurrentLanguange() const;
    // The width and height of GetResolutions()[value], keeping the full-screen mode. An index
    // outside the list logs a warning and leaves the resolution.
    void ChangeResolution(int value);
    // Remembers the drop-down for confirm and cancel, then applies its selected index.
    void ChangeResolution(Dropdown* dropdown);
    // The last resolution of the list in full screen; returns its index (count - 1), or -1 when
    // the screen offers none.
    int SetDefaultResolution();
    // The screen's resolutions, one per distinct width x height, in the screen's order; each keeps
    // the first refresh rate met.
    const std::vector<Resolution>& GetResolutions() const { return _resolutions; }
    void ChangeFullscreen(bool isFullscreen);
    // Remembers the drop-down for a cancel; option 0 is full screen, any other windowed.
    void ChangeFullscreen(Dropdown* dropdown);
    // Stores the volume, the language, the resolution drop-down's index (when one was used) and
    // the full-screen mode now in force, and every preference changed since the last confirm.
    void ConfirmSettings();

    // A player preference (see PlayerPreferences.h) put in force at once, clamped into its
    // range; stored on confirm, taken back on cancel. slider (or dropdown) is the widget it came
    // from, set back to the stored value on a cancel.
    void ChangePreference(const std::string& key, float value);
    void ChangePreference(const std::string& key, Slider* slider);
    void ChangePreference(const std::string& key, Dropdown* dropdown);
    // The preference in force: changed, else stored, else its default.
    float GetPreference(const std::string& key) const;

    // One entry per distinct width x height, in order, keeping the first met.
    static std::vector<Resolution> DistinctResolutions(const std::vector<Resolution>& modes);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnQuit() override;

private:
    bool IsInstance() const;
    void Initialize();
    void OnGameEvent(const std::string& name);
    // Back to the stored settings. Widgets that were used get the stored values; their change
    // events re-apply resolution and full-screen mode through their bindings.
    void RevertSettings();

    std::vector<Resolution> _resolutions;
    Ref<Slider> _lastChangedSlider;
    Ref<Dropdown> _lastChangedDropdownResolution;
    Ref<Dropdown> _lastChangedDropdownFullscreen;
    // Preferences changed since the last confirm or cancel, and the widgets they came from.
    std::map<std::string, float> _preferences;
    std::map<std::string, Ref<Slider>> _preferenceSliders;
    std::map<std::string, Ref<Dropdown>> _preferenceDropdowns;
    GameEventSubscription _events;
};

} // namespace pw::game
