#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// Shows the master volume on the volume slider of its object, when enabled and again on the
// first frame (the slider's change event then fires as for a player's move).
class InitSlider : public Component {
    PW_TYPE(InitSlider)
public:
    static void Describe(TypeBuilder<InitSlider>&) {}

    void OnEnable() override;
    void OnFirstFrame() override;

private:
    void ShowVolume();
};

} // namespace pw::game
