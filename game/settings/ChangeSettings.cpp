/*
 * Passes settings changes from widget events to the SettingsManager instance. Widget calls from
 * scene data enter through the From methods, which use FindWidget to turn the stored argument into
 * a widget and then call the public method of the same operation; code that already has the widget
 * can call that directly. A missing manager, object or widget is logged and the call ends without
 * a change.
 */
#include "game/settings/ChangeSettings.h"

#include "game/settings/SettingsManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"

namespace pw::game {

PW_COMPONENT(ChangeSettings, Component)

namespace {
// Looked up anew on each call, so no pointer is kept here that could outlive the manager.
SettingsManager* Manager(const char* operation) {
    SettingsManager* manager = SettingsManager::Instance();
    if (manager == nullptr) {
        Log::Error(std::string("ChangeSettings: no SettingsManager instance for ") + operation);
    }
    return manager;
}
} // namespace

void ChangeSettings::Describe(TypeBuilder<ChangeSettings>& t) {
    // Scene data use these names, so the From methods are registered without their suffix.
    // ChangeLanguage needs no such step, as its argument is the text itself.
    t.Method("ChangeVolume", &ChangeSettings::ChangeVolumeFrom)
        .Method("ChangeLanguage", &ChangeSettings::ChangeLanguage)
        .Method("ChangeResolution", &ChangeSettings::ChangeResolutionFrom)
        .Method("ChangeFullscreen", &ChangeSettings::ChangeFullscreenFrom);
}

void ChangeSettings::ChangeVolume(Slider* slider) {
    if (SettingsManager* manager = Manager("ChangeVolume")) {
        manager->ChangeVolume(slider);
    }
}

void ChangeSettings::ChangeLanguage(const std::string& language) {
    if (SettingsManager* manager = Manager("ChangeLanguage")) {
        manager->ChangeLanguage(language);
    }
}

void ChangeSettings::ChangeResolution(Dropdown* dropdown) {
    if (SettingsManager* manager = Manager("ChangeResolution")) {
        manager->ChangeResolution(dropdown);
    }
}

void ChangeSettings::ChangeFullscreen(Dropdown* dropdown) {
    if (SettingsManager* manager = Manager("ChangeFullscreen")) {
        manager->ChangeFullscreen(dropdown);
    }
}

// The definition can stay out of the header because the calls that instantiate it, for Slider and
// Dropdown, are below in the same source file.
template <class W> W* ChangeSettings::FindWidget(const Value& widget, const char* operation) {
    Object* holder = &GetObject();
    if (widget.is_string()) {
        const std::string name = widget.get<std::string>();
        // The search from this object comes first, so a match below it wins over an object of the
        // same name elsewhere.
        holder = GetObject().Find(name);
        if (holder == nullptr) {
            holder = GetWorld().FindObject(name, true);
        }
        if (holder == nullptr) {
            Log::Error("ChangeSettings: " + std::string(operation) + " names no object " + name +
                       " (object " + GetObject().Path() + ")");
            return nullptr;
        }
    }
    W* found = holder->Get<W>();
    if (found == nullptr) {
        Log::Error("ChangeSettings: " + std::string(operation) + " finds no " + W::StaticType().Name +
                   " on object " + holder->Path());
    }
    return found;
}

void ChangeSettings::ChangeVolumeFrom(const Value& widget) {
    if (Slider* slider = FindWidget<Slider>(widget, "ChangeVolume")) {
        ChangeVolume(slider);
    }
}

void ChangeSettings::ChangeResolutionFrom(const Value& widget) {
    if (Dropdown* dropdown = FindWidget<Dropdown>(widget, "ChangeResolution")) {
        ChangeResolution(dropdown);
    }
}

void ChangeSettings::ChangeFullscreenFrom(const Value& widget) {
    if (Dropdown* dropdown = FindWidget<Dropdown>(widget, "ChangeFullscreen")) {
        ChangeFullscreen(dropdown);
    }
}

} // namespace pw::game
