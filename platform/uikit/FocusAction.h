#pragma once

namespace pw {

// What a player asks of keyboard focus; the controls (game/controls) turn keys and pad buttons
// into these.
enum class FocusAction {
    Up,
    Down,
    Left,
    Right,
    Next,     // Tab: the next target in order, wrapping round
    Previous, // Shift+Tab
    Press,    // the focused target, as a tap at its centre
    Back,     // the screen's way back
};

} // namespace pw
