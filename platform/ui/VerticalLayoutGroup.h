#pragma once

#include "platform/ui/LayoutGroup.h"

namespace pw {

// A layout group that places its children top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
    PW_TYPE(VerticalLayoutGroup)
protected:
    bool IsVertical() const override { return true; }
};

} // namespace pw
