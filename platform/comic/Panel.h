#pragma once

#include "platform/core/Component.h"

namespace pw {

// One comic panel. Its camera is enabled while the step sequencer shows the panel and disabled
// otherwise, so other components can read the camera's enabled flag as "this panel is in view".
class Panel : public Component {
    PW_TYPE(Panel)
public:
    // The panel's camera. When not set, the first component named "Camera" on the panel's own
    // object is used.
    Ref<Component> Camera;

    static void Describe(TypeBuilder<Panel>& t);

    // Enables or disables the camera. A panel without a camera warns once and does nothing.
    void SetInView(bool inView);
    bool IsInView() const { return _inView; }
    Component* GetCamera();

private:
    bool _inView = false;
    bool _reportedNoCamera = false;
};

} // namespace pw
