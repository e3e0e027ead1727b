/*
 * Forwards a pointer press to PeeingGame::WhackWindow, which checks the index and ignores a window
 * without a face; a missing game is logged on the first press only.
 */
#include "game/minigames/peeing/WhackWindow.h"

#include "platform/core/Log.h"

namespace pw::game {

PW_COMPONENT(WhackWindow, Component)

void WhackWindow::Describe(TypeBuilder<WhackWindow>& t) {
    t.Field("GameManager", &WhackWindow::GameManager).Field("WindowId", &WhackWindow::WindowId);
}

void WhackWindow::OnPointerDown(const PointerEvent&) {
    if (PeeingGame* game = GameManager.Get()) {
        game->WhackWindow(WindowId);
    } else if (!_reported) {
        Log::Error("WhackWindow on '" + GetObject().Path() + "': GameManager is not set");
        _reported = true;
    }
}

} // namespace pw::game
