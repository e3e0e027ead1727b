/*
 * Keeps the stored "Fullscreen" value in step with the window, and stops time and sound between a
 * loss of focus and its return. The _paused flag pairs the two focus calls, so a repeated or
 * unmatched one does nothing.
 */
#include "game/controls/WindowControls.h"

#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/Display.h"
#include "platform/sound/SoundEngine.h"

namespace pw::game {

bool WindowControls::OnKey(std::string_view key, bool alt) {
    if (key != "F11" && !(alt && (key == "Return" || key == "Keypad Enter"))) {
        return false;
    }
    Display& display = _world.Get<Display>();
    bool full = !display.IsFullScreen();
    display.SetFullScreen(full);
    // Stores the state asked for, not one read back from the display.
    _world.Settings().SetInt("Fullscreen", full ? 1 : 0);
    return true;
}

void WindowControls::OnFullScreenChanged(bool fullScreen) {
    _world.Settings().SetInt("Fullscreen", fullScreen ? 1 : 0);
    Log::Info(fullScreen ? "The window went full screen" : "The window left full screen");
}

void WindowControls::OnFullScreenHeldBack() {
    _world.Settings().SetInt("Fullscreen", 0);
}

void WindowControls::OnFocusLost() {
    // A second loss in a row would save the 0.0 set below as _scaleBefore, and time would stay
    // stopped after focus returns.
    if (_paused) {
        return;
    }
    _paused = true;
    // The game's own time scale (a slow-motion moment, a paused menu) comes back as it was.
    _scaleBefore = _world.GetTime().TimeScale;
    _world.GetTime().TimeScale = 0.0;
    if (SoundEngine* sound = _world.Find<SoundEngine>()) {
        sound->SetPaused(true);
    }
    Log::Info("The window lost focus: paused");
}

void WindowControls::OnFocusGained() {
    if (!_paused) {
        return;
    }
    _paused = false;
    // Overwrites any scale set during the pause: 0.5 before the loss is 0.5 again.
    _world.GetTime().TimeScale = _scaleBefore;
    if (SoundEngine* sound = _world.Find<SoundEngine>()) {
        sound->SetPaused(false);
    }
    Log::Info("The window has focus again: playing");
}

} // namespace pw::game
