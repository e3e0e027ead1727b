#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// Shows the stored full-screen mode on the drop-down of its object, when enabled and again on
// the first frame: option 0 is full screen, option 1 windowed.
class FullscreenDropdown : public Component {
    PW_TYPE(FullscreenDropdown)
public:
    static constexpr int FullscreenOption = 0;
    static constexpr int WindowedOption = 1;

    static void Describe(TypeBuilder<FullscreenDropdown>&) {}

    void OnEnable() override;
    void OnFirstFrame() override;

private:
    void ShowStoredMode();
};

} // namespace pw::game
