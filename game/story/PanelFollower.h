#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// Keeps a UI element of a screen canvas over a panel: its anchored position is how far the
// panel's centre lies from the screen's centre, through the main camera, so that the element
// sits where it was laid out while the panel is framed and slides away with the panel during a
// pan. Bubbles and spots of one panel are its children. Updated when enabled and late in every
// frame.
class PanelFollower : public Component {
    PW_TYPE(PanelFollower)
public:
    // The panel's object (its position is the panel's centre).
    Ref<Object> Panel;

    static void Describe(TypeBuilder<PanelFollower>& t);

    void OnEnable() override { Follow(); }
    void OnLateFrame() override { Follow(); }

private:
    void Follow();
};

} // namespace pw::game
