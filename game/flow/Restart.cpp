#include "game/flow/Restart.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace pw::game {

PW_COMPONENT(Restart, Component)

void Restart::OnPointerDown(const PointerEvent& /*event*/) {
    Reload();
}

void Restart::OnFrame() {
    // A lifted touch is still listed in the frame it ended in; it no longer counts.
    int down = 0;
    for (const Touch& touch : GetWorld().Get<Input>().Touches()) {
        down += touch.Phase != TouchPhase::Ended ? 1 : 0;
    }
    if (down >= RestartTouches) {
        Reload();
    }
}

void Restart::Reload() {
    Scene* active = GetWorld().Scenes().Active();
    if (active == nullptr || active->BuildIndex() < 0) {
        Log::Error("Restart on " + GetObject().Path() + ": the current scene is not in the build list");
        return;
    }
    GetWorld().Scenes().Load(active->BuildIndex(), LoadMode::Single);
}

} // namespace pw::game
