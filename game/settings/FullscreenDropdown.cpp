/*
 * Turns the stored full-screen number into a drop-down option; both hooks run the same refresh,
 * and without a Dropdown it logs an error and changes nothing.
 */
#include "game/settings/FullscreenDropdown.h"

#include "game/settings/SettingsManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Dropdown.h"

namespace pw::game {

PW_COMPONENT(FullscreenDropdown, Component)

void FullscreenDropdown::OnEnable() {
    ShowStoredMode();
}

void FullscreenDropdown::OnFirstFrame() {
    ShowStoredMode();
}

void FullscreenDropdown::ShowStoredMode() {
    Dropdown* dropdown = GetObject().Get<Dropdown>();
    if (dropdown == nullptr) {
        Log::Error("FullscreenDropdown: no Dropdown on object " + GetObject().Path());
        return;
    }
    // Just a stored 1 means full screen; a 0 or a 2 selects option 1.
    bool fullscreen = GetWorld().Settings().GetInt(SettingsManager::FullscreenKey) == 1;
    dropdown->SetValue(fullscreen ? FullscreenOption : WindowedOption);
}

} // namespace pw::game
