#pragma once

#include "platform/core/World.h"

namespace pw {
class Input;
class KeyboardFocus;
class Renderer;
} // namespace pw

namespace pw::game {

// The keys and pad buttons the game is played with; KeyControls.cpp gives each its key names and
// pad button, in one table.
enum class ControlInput { Up, Down, Left, Right, Tab, Submit, Cancel, Shift };

// Plays the game from the keyboard or a gamepad: turns keys and pad buttons into the actions of
// the world's KeyboardFocus (platform/uikit), and drives a cursor where focus has nothing to hold.
//
// Focus: Tab / Shift+Tab are Next / Previous; the arrows and the D-pad (or a flick of the stick)
// move the focus that way, and held move on after RepeatDelay, then every RepeatInterval;
// Enter / pad A is Press; Escape / pad B is Back. On a menu (a screen without a story) the first
// arrow, Tab or Enter shows the focus; in a story the arrows Left/Right step the story until Tab,
// Up or Down shows it. A key the focus used is taken (Input::TakeKey), so the story does not also
// turn a page.
//
// Cursor: Shift+arrows, or in a story the left stick while nothing is focused, move a cursor (the
// pointer, drawn as a ring) from the focused target or the middle of the screen. Enter / pad A
// with nothing focused presses at the cursor (on a menu, once the cursor was moved) and holds
// while the key is held; while held the arrows and the stick drag the cursor, so drags play as
// with a mouse. A move of the mouse (or a finger) hides the focus and the cursor again.
class KeyControls : public Service {
public:
    // Right after input is sampled, so the pointer messages of the same frame see its presses.
    static constexpr int ServicePriority = 10;

    explicit KeyControls(World& world);
    ~KeyControls() override;

    Vec2 Cursor() const { return _cursor; }
    bool CursorShown() const { return _cursorShown; }

    // Pixels a second the cursor travels at full deflection.
    float CursorSpeed = 480.0f;
    // A held arrow moves the focus again after this many seconds, then at this interval.
    double RepeatDelay = 0.4;
    double RepeatInterval = 0.1;

    void OnInput() override;

private:
    struct Actions;
    Actions Read(Input& input);
    void Step(Input& input, const Actions& a);

    World& _world;
    KeyboardFocus& _focus;
    const Scene* _scene = nullptr; // the active scene when last looked
    Vec2 _cursor{0.0f};
    bool _cursorShown = false;
    bool _holding = false; // a press of ours is held (a drag)
    Vec2 _stickBefore{0.0f};
    Vec2 _repeatDirection{0.0f};
    double _repeatHeld = 0.0;
    double _repeatNext = 0.0;
    int _overlay = 0;
};

} // namespace pw::game
