#pragma once

#include "platform/core/Component.h"

namespace pw {
class Dropdown;
}

namespace pw::game {

// Lists the settings manager's resolutions on the drop-down of its object and selects the
// stored one. On the first frame it takes the drop-down, adds one option per resolution
// ("1920x1080") after any options already there, and selects the stored "Resolution"; each
// later enable selects it again.
class ResolutionDropdown : public Component {
    PW_TYPE(ResolutionDropdown)
public:
    // The drop-down on the same object, found on the first frame.
    Ref<Dropdown> dropdown;

    static void Describe(TypeBuilder<ResolutionDropdown>& t);

    void OnEnable() override;
    void OnFirstFrame() override;

private:
    void SelectStored();
};

} // namespace pw::game
