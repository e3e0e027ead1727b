#pragma once

#include "platform/ui/Dropdown.h"

namespace pw {

// One row of an open drop-down list; a click selects its option.
class DropdownItem : public Component {
    PW_TYPE(DropdownItem)
public:
    Ref<pw::Dropdown> Owner;
    int Index = 0;

    static void Describe(TypeBuilder<DropdownItem>& t);
    void OnPointerClick(const PointerEvent& event) override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace pw
