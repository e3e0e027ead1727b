#pragma once

#include "platform/ui/LayoutGroup.h"

namespace pw {

// A layout group that places its children left to right.
class HorizontalLayoutGroup : public LayoutGroup {
    PW_TYPE(HorizontalLayoutGroup)
protected:
    bool IsVertical() const override { return false; }
};

} // namespace pw
