#pragma once

#include "platform/core/Component.h"

namespace pw {

class Renderer;

// A component that draws: each frame the renderer asks every active, enabled Drawable of the
// loaded scenes to submit its geometry (in the order the objects are found), then draws.
class Drawable : public Component {
    PW_TYPE(Drawable)
public:
    virtual void Submit(Renderer& renderer) = 0;
};

} // namespace pw
