/*
 * Applies the stored volume, language, screen mode and resolution at start, then lets the settings
 * screen preview changes before they are confirmed or cancelled. The Change methods act on the
 * sound engine, localization and display at once, while preferences wait in _preferences.
 * ConfirmSettings writes what is in force to the store; RevertSettings goes back to what the store
 * holds. The widgets last used are remembered so that a cancel can reset them too. One instance
 * serves the program, and duplicates remove themselves in OnCreate.
 */
#include "game/settings/SettingsManager.h"

#include "game/settings/PlayerPreferences.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/loc/Localization.h"
#include "platform/render/Display.h"
#include "platform/sound/SoundEngine.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace pw::game {

PW_COMPONENT(SettingsManager, Component)

namespace {
Ref<SettingsManager>& InstanceRef() {
    static Ref<SettingsManager> instance;
    return instance;
}
} // namespace

SettingsManager* SettingsManager::Instance() {
    return InstanceRef().Get();
}

void SettingsManager::Describe(TypeBuilder<SettingsManager>& t) {
    t.Field("DefaultVolume", &SettingsManager::DefaultVolume)
        .Field("DefaultLanguage", &SettingsManager::DefaultLanguage);
    // The widget overloads are reached through ChangeSettings, which finds the widget.
    t.Method("ChangeVolume", static_cast<void (SettingsManager::*)(float)>(&SettingsManager::ChangeVolume))
        .Method("ChangeLanguage", &SettingsManager::ChangeLanguage)
        .Method("GetCurrentLanguange", &SettingsManager::GetCurrentLanguange)
        .Method("ChangeResolution",
                static_cast<void (SettingsManager::*)(int)>(&SettingsManager::ChangeResolution))
        .Method("SetDefaultResolution", &SettingsManager::SetDefaultResolution)
        .Method("GetResolutions", &SettingsManager::GetResolutions)
        .Method("ChangeFullscreen",
                static_cast<void (SettingsManager::*)(bool)>(&SettingsManager::ChangeFullscreen))
        .Method("ConfirmSettings", &SettingsManager::ConfirmSettings);
}

// Keeps the first entry of each width and height, in the given order: 1280x720, 1920x1080,
// 1920x1080 gives two entries. The stored resolution is an index into this list, so a change of
// order would give saved indices another meaning.
std::vector<Resolution> SettingsManager::DistinctResolutions(const std::vector<Resolution>& modes) {
    std::vector<Resolution> out;
    for (const Resolution& mode : modes) {
        bool known = std::any_of(out.begin(), out.end(), [&](const Resolution& r) {
            return r.Width == mode.Width && r.Height == mode.Height;
        });
        if (!known) {
            out.push_back(mode);
        }
    }
    return out;
}

bool SettingsManager::IsInstance() const {
    return Instance() == this;
}

void SettingsManager::OnCreate() {
    SettingsManager* current = Instance();
    if (current != nullptr && current != this) {
        // A duplicate leaves before Initialize, so it can't apply the stored settings over a
        // preview that is under way.
        GetWorld().Destroy(&GetObject());
        return;
    }
    InstanceRef() = Ref<SettingsManager>(this);
    Initialize();
    GetWorld().Scenes().MarkSurvive(&GetObject());
}

void SettingsManager::Initialize() {
    World& world = GetWorld();
    SettingsStore& store = world.Settings();
    Display& screen = world.Get<Display>();
    // The list must be filled before the resolution is restored below, because ChangeResolution
    // checks its index against it.
    _resolutions = DistinctResolutions(screen.Resolutions());

    if (store.HasKey(VolumeKey)) {
        float stored = store.GetFloat(VolumeKey, DefaultVolume);
        float volume = std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : DefaultVolume;
        // The second read uses another fallback to detect a value that isn't a float: the first
        // read then gives DefaultVolume and this one -1, so they differ. A stored 1.7 is caught by
        // the first test, as it was clamped to 1.
        if (volume != stored || store.GetFloat(VolumeKey, -1.0f) != stored) {
            // Out of range, or not a float at all: the store gets the value in force.
            Log::Warning("SettingsManager: the stored \"VolumeLevel\" is not a volume of 0 to 1; " +
                         std::to_string(volume) + " is used and stored");
            store.SetFloat(VolumeKey, volume);
        }
        ChangeVolume(volume);
    } else {
        ChangeVolume(DefaultVolume);
        store.SetFloat(VolumeKey, DefaultVolume);
    }

    // "Language" tells the boot screen the player has chosen one: stored on a first run, it
    // would skip the language choice for ever after a quit at it. It is stored by that choice
    // (LanguageSelector) or by confirming the settings screen.
    ChangeLanguage(store.HasKey(LanguageKey) ? store.GetString(LanguageKey) : DefaultLanguage);

    // The screen mode is restored before the resolution, since ChangeResolution passes on the mode
    // the display has at that moment.
    if (store.HasKey(FullscreenKey)) {
        screen.SetFullScreen(store.GetInt(FullscreenKey) == 1);
    } else {
        store.SetInt(FullscreenKey, screen.IsFullScreen() ? 1 : 0);
    }

    if (store.HasKey(ResolutionKey)) {
        ChangeResolution(store.GetInt(ResolutionKey));
    } else {
        int index = SetDefaultResolution();
        // An index of -1 means the screen offered no resolutions; storing nothing lets the next
        // start try the default again.
        if (index >= 0) {
            store.SetInt(ResolutionKey, index);
        }
    }
}

void SettingsManager::OnEnable() {
    if (!IsInstance()) {
        return; // a duplicate on its way out must not answer the settings screen
    }
    _events.Listen(GetWorld(), [this](const std::string& name) { OnGameEvent(name); });
}

void SettingsManager::OnDisable() {
    _events.Reset();
}

void SettingsManager::OnDestroy() {
    // A duplicate is destroyed too, and must not clear the reference to the instance that stays.
    if (IsInstance()) {
        InstanceRef() = Ref<SettingsManager>();
    }
}

void SettingsManager::OnQuit() {
    if (!IsInstance()) {
        return;
    }
    SettingsStore& store = GetWorld().Settings();
    Display& screen = GetWorld().Get<Display>();
    // These keys record the display as it is at quit, apart from the resolution index and mode
    // that ConfirmSettings writes.
    store.SetInt(ScreenWidthKey, screen.Width());
    store.SetInt(ScreenHeightKey, screen.Height());
    store.SetInt(ScreenFullscreenKey, screen.IsFullScreen() ? 1 : 0);
}

void SettingsManager::OnGameEvent(const std::string& name) {
    if (name == ConfirmedEvent) {
        ConfirmSettings();
    } else if (name == CancelEvent) {
        RevertSettings();
    }
}

void SettingsManager::ChangeVolume(float volume) {
    // Only the sound engine changes here; the store keeps the old volume until a confirm, which is
    // what lets a cancel restore it.
    GetWorld().Get<SoundEngine>().SetListenerVolume(std::clamp(volume, 0.0f, 1.0f));
}

void SettingsManager::ChangeVolume(Slider* slider) {
    if (slider == nullptr) {
        Log::Error("SettingsManager: ChangeVolume needs a slider");
        return;
    }
    // Remembered so that RevertSettings can move this slider back.
    _lastChangedSlider = Ref<Slider>(slider);
    ChangeVolume(slider->GetValue());
}

void SettingsManager::ChangeLanguage(const std::string& language) {
    GetWorld().Get<Localization>().SetCurrentLanguage(language);
}

// Reads the stored language, which differs from the one in force while a new choice is being
// previewed.
std::string SettingsManager::GetCurrentLanguange() const {
    return GetWorld().Settings().GetString(LanguageKey);
}

// Takes an index into _resolutions and keeps the current screen mode. An index outside the list,
// such as one saved with a longer list, changes nothing.
void SettingsManager::ChangeResolution(int value) {
    if (value < 0 || value >= static_cast<int>(_resolutions.size())) {
        Log::Warning("SettingsManager: resolution index " + std::to_string(value) + " is outside the " +
                     std::to_string(_resolutions.size()) +
                     " supported resolutions; the resolution is unchanged");
        return;
    }
    Display& screen = GetWorld().Get<Display>();
    const Resolution& r = _resolutions[static_cast<std::size_t>(value)];
    screen.SetResolution(r.Width, r.Height, screen.IsFullScreen());
}

void SettingsManager::ChangeResolution(Dropdown* dropdown) {
    if (dropdown == nullptr) {
        Log::Error("SettingsManager: ChangeResolution needs a drop-down");
        return;
    }
    _lastChangedDropdownResolution = Ref<Dropdown>(dropdown);
    ChangeResolution(dropdown->GetValue());
}

// Chooses the last entry of the list in full screen and returns its index, or -1 when the list is
// empty. It doesn't store the index; Initialize does that.
int SettingsManager::SetDefaultResolution() {
    if (_resolutions.empty()) {
        Log::Warning("SettingsManager: the screen offers no resolutions; the resolution is unchanged");
        return -1;
    }
    const Resolution& last = _resolutions.back();
    GetWorld().Get<Display>().SetResolution(last.Width, last.Height, true);
    return static_cast<int>(_resolutions.size()) - 1;
}

void SettingsManager::ChangeFullscreen(bool isFullscreen) {
    GetWorld().Get<Display>().SetFullScreen(isFullscreen);
}

void SettingsManager::ChangeFullscreen(Dropdown* dropdown) {
    if (dropdown == nullptr) {
        Log::Error("SettingsManager: ChangeFullscreen needs a drop-down");
        return;
    }
    _lastChangedDropdownFullscreen = Ref<Dropdown>(dropdown);
    // Option 0 of the drop-down is full screen, any other is windowed.
    ChangeFullscreen(dropdown->GetValue() == 0);
}

// Volume, language and screen mode are read back from the systems that hold them, so the store
// gets what the player hears and sees.
void SettingsManager::ConfirmSettings() {
    World& world = GetWorld();
    SettingsStore& store = world.Settings();
    store.SetFloat(VolumeKey, world.Get<SoundEngine>().ListenerVolume());
    store.SetString(LanguageKey, world.Get<Localization>().CurrentLanguage());
    // The index comes from the drop-down. If none was used, or it no longer exists, the stored
    // index stays.
    if (Dropdown* dropdown = _lastChangedDropdownResolution.Get()) {
        store.SetInt(ResolutionKey, dropdown->GetValue());
    }
    store.SetInt(FullscreenKey, world.Get<Display>().IsFullScreen() ? 1 : 0);
    for (const auto& [key, value] : _preferences) {
        store.SetFloat(key, value);
    }
    // Once written, the pending values can go: GetPreference then finds the same numbers in the
    // store.
    _preferences.clear();
}

void SettingsManager::ChangePreference(const std::string& key, float value) {
    // Constrained on entry, so pending values can be stored as they are: a TextSpeed of 9 is held
    // as 4.
    _preferences[key] = Preference::Constrain(key, value);
}

void SettingsManager::ChangePreference(const std::string& key, Slider* slider) {
    if (slider != nullptr) {
        _preferenceSliders[key] = Ref<Slider>(slider);
        ChangePreference(key, slider->GetValue());
    }
}

void SettingsManager::ChangePreference(const std::string& key, Dropdown* dropdown) {
    if (dropdown != nullptr) {
        _preferenceDropdowns[key] = Ref<Dropdown>(dropdown);
        ChangePreference(key, static_cast<float>(dropdown->GetValue()));
    }
}

// A pending change wins over the store, and the store over the default. Stored values are
// constrained on reading as well, since they may be out of range.
float SettingsManager::GetPreference(const std::string& key) const {
    if (auto it = _preferences.find(key); it != _preferences.end()) {
        return it->second;
    }
    const SettingsStore& store = GetWorld().Settings();
    return store.HasKey(key) ? Preference::Constrain(key, store.GetFloat(key)) : Preference::DefaultOf(key);
}

void SettingsManager::RevertSettings() {
    SettingsStore& store = GetWorld().Settings();
    // Must come before the widgets are reset, because GetPreference would otherwise return the
    // values being cancelled.
    _preferences.clear();
    for (const auto& [key, slider] : _preferenceSliders) {
        if (Slider* widget = slider.Get()) {
            // Set without notifying: a change event would pass the value to ChangePreference and
            // make it pending again.
            widget->SetValueWithoutNotify(GetPreference(key));
        }
    }
    for (const auto& [key, dropdown] : _preferenceDropdowns) {
        if (Dropdown* widget = dropdown.Get()) {
            widget->SetValueWithoutNotify(static_cast<int>(GetPreference(key)));
        }
    }
    // The store has no language until the first choice or confirm, so the fallback is the same
    // default that Initialize uses.
    ChangeLanguage(store.GetString(LanguageKey, DefaultLanguage));
    if (Slider* slider = _lastChangedSlider.Get()) {
        // Unlike the preference widgets, these are set with SetValue, so their change events can
        // undo the preview.
        slider->SetValue(store.GetFloat(VolumeKey));
    }
    if (Dropdown* dropdown = _lastChangedDropdownResolution.Get()) {
        dropdown->SetValue(store.GetInt(ResolutionKey));
    }
    if (Dropdown* dropdown = _lastChangedDropdownFullscreen.Get()) {
        // Turns the stored flag into an option index: 1 gives option 0, full screen, and anything
        // else option 1, windowed.
        dropdown->SetValue(store.GetInt(FullscreenKey) != 1 ? 1 : 0);
    }
    // Applied directly as well, so the volume returns even when no slider was remembered or it is
    // gone.
    ChangeVolume(store.GetFloat(VolumeKey));
}

} // namespace pw::game
