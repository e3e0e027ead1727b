#pragma once

#include "game/minigames/peeing/PeeingGame.h"
#include "platform/core/Component.h"

namespace pw::game {

// The tap target of one window of the peeing game: a press on its collider shuts window
// WindowId.
class WhackWindow : public Component {
    PW_TYPE(WhackWindow)
public:
    // The game the window belongs to.
    Ref<PeeingGame> GameManager;
    // 0 to 3.
    int WindowId = 0;

    static void Describe(TypeBuilder<WhackWindow>& t);

    void OnPointerDown(const PointerEvent& event) override;

private:
    bool _reported = false;
};

} // namespace pw::game
