#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace pw {

// One comic panel. Its camera is enabled while the step sequencer shows the panel and disabled
// otherwise, so other components can read the camera's enabled flag as "this panel is in view".
// While the panel is active and enabled its Frame is a clip frame (ClipFrames): what is drawn
// in the panel stays inside its border, whatever the main camera scrolls or zooms.
class Panel : public Component {
    PW_TYPE(Panel)
public:
    // The panel's camera. When not set, the first component named "Camera" on the panel's own
    // object is used.
    Ref<Component> Camera;
    // The inside of the panel's border, where its pictures show: x, y of the lower-left corner
    // relative to the panel's object, width and height, in world units (the object's scale
    // applies). A size of zero (the default) clips nothing.
    Vec4 Frame{0.0f};
    // Objects drawn in this panel wherever they go, with everything under them: a panel's game
    // whose scrolling layers pass over the next panel's place as they go round. Other pictures
    // belong to the panel where they stand.
    std::vector<Ref<Object>> Holds;

    static void Describe(TypeBuilder<Panel>& t);

    // Enables or disables the camera. A panel without a camera warns once and does nothing.
    void SetInView(bool inView);
    bool IsInView() const { return _inView; }
    Component* GetCamera();
    // Frame in world units (x, y of the lower-left corner, width, height); false without one.
    bool WorldFrame(Vec4& out) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool _inView = false;
    bool _reportedNoCamera = false;
    int _clipFrame = 0; // the handle in ClipFrames while enabled
};

} // namespace pw
