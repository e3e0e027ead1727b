/*
 * Fills a drop-down from the settings manager's list and selects the stored index on it. The
 * filling waits for the first frame; an enable that finds no dropdown yet does nothing.
 */
#include "game/settings/ResolutionDropdown.h"

#include "game/settings/SettingsManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Dropdown.h"

#include <string>
#include <vector>

namespace pw::game {

PW_COMPONENT(ResolutionDropdown, Component)

void ResolutionDropdown::Describe(TypeBuilder<ResolutionDropdown>& t) {
    t.Field("dropdown", &ResolutionDropdown::dropdown);
}

void ResolutionDropdown::OnEnable() {
    if (dropdown.Get() != nullptr) {
        SelectStored();
    }
}

void ResolutionDropdown::OnFirstFrame() {
    dropdown = Ref<Dropdown>(GetObject().Get<Dropdown>());
    if (dropdown.Get() == nullptr) {
        Log::Error("ResolutionDropdown: no Dropdown on object " + GetObject().Path());
        return;
    }
    SettingsManager* manager = SettingsManager::Instance();
    if (manager == nullptr) {
        Log::Error("ResolutionDropdown: no SettingsManager instance to list the resolutions of (object " +
                   GetObject().Path() + ")");
        return;
    }
    std::vector<std::string> labels;
    // Labels follow the manager's order, so the label at i names GetResolutions()[i], e.g.
    // "1280x720".
    for (const Resolution& r : manager->GetResolutions()) {
        labels.push_back(std::to_string(r.Width) + "x" + std::to_string(r.Height));
    }
    // Options go in before the selection, since the stored index needs them to be there.
    dropdown->AddOptions(labels);
    SelectStored();
}

void ResolutionDropdown::SelectStored() {
    dropdown->SetValue(GetWorld().Settings().GetInt(SettingsManager::ResolutionKey));
}

} // namespace pw::game
