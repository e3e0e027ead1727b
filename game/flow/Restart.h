#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// Reloads the current scene from its build position: on a pointer press on the object, or when
// three or more fingers touch the screen.
class Restart : public Component {
    PW_TYPE(Restart)
public:
    static constexpr int RestartTouches = 3;

    void OnPointerDown(const PointerEvent& event) override;
    void OnFrame() override;

private:
    void Reload();
};

} // namespace pw::game
