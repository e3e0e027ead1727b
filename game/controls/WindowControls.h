#pragma once

#include "platform/core/World.h"

#include <string_view>

namespace pw::game {

// The window's own keys and focus, as the app hands them in from SDL's events:
// Alt+Enter and F11 switch full screen (and the choice is kept in the settings store under
// "Fullscreen", as the settings screen keeps it); losing the window's focus pauses the game's
// time and its sound, and getting it back resumes both.
class WindowControls : public Service {
public:
    static constexpr int ServicePriority = 20;

    explicit WindowControls(World& world) : _world(world) {}

    // A key pressed (not a repeat). True when it was the full-screen switch: the game does not
    // see it.
    bool OnKey(std::string_view key, bool alt);
    // The window went in or out of full screen without the game asking (the browser's Esc, a
    // request it did not grant): the setting follows, as it follows F11.
    void OnFullScreenChanged(bool fullScreen);
    // A switch to full screen was held back until the player asks (a page opened with full screen
    // stored): the setting says windowed, as the window is and the settings screen shows it.
    void OnFullScreenHeldBack();
    void OnFocusLost();
    void OnFocusGained();
    bool PausedForFocus() const { return _paused; }

private:
    World& _world;
    bool _paused = false;
    double _scaleBefore = 1.0;
};

} // namespace pw::game
