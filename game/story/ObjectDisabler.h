#pragma once

#include "platform/core/Component.h"

namespace pw {
class Camera;
}

namespace pw::game {

// Keeps the behaviours of its object off while the panel camera it follows is off, so props and
// figures of panels out of view do no work; renderers, colliders and bodies are left alone, so a
// prop stays drawn and solid. The panel artwork stays on throughout. From creation the behaviours
// are off; they come on once the camera has been seen disabled and then enabled.
class ObjectDisabler : public Component {
    PW_TYPE(ObjectDisabler)
public:
    // The camera followed; the main camera when not set.
    Ref<Camera> SceneParent;

    static void Describe(TypeBuilder<ObjectDisabler>& t);

    // Sets every behaviour of the object to state, then enables the panel artwork and this
    // disabler again whatever state is.
    void ToggleEnable(bool state);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool _isActive = true;
    bool _reportedNoCamera = false;
};

} // namespace pw::game
