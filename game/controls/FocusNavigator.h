#pragma once

#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <string>
#include <vector>

namespace pw {
class FocusNavigator;
class Input;
class Scene;
class Renderer;
} // namespace pw

namespace pw::game {

// A screen's focus group (platform/uikit): its order, frame, slider step and way back.
using FocusGroup = pw::FocusNavigator;

// Plays the game from the keyboard or a gamepad by standing in for the pointer.
//
// Focus: the screen's pressable things (UI buttons, sliders, dropdowns and their items, scene
// objects that take clicks) that the pointer would reach at their centre are focus targets.
// Tab / Shift+Tab walk them in reading order; the arrows and the D-pad (or a flick of the stick)
// move focus to the nearest target that way; Enter / pad A presses the focused target (a tap at
// its centre); Escape / pad B presses the screen's back or cancel button (a target named
// "Cancel...", else "Back..."). On a focused slider Left and Right move its value by a tenth. The
// focus is drawn as a ring. On a menu (a screen without a story) the first arrow, Tab or Enter
// shows the focus; in a story the arrows Left/Right step the story until Tab, Up or Down
// focuses a target.
//
// Cursor: Shift+arrows, or in a story the left stick while nothing is focused, move a cursor (the pointer,
// drawn as a ring) from the focused target or the middle of the screen. Enter / pad A with
// nothing focused presses at the cursor (on a menu, once the cursor was moved) and holds while the key is
// held; while held the arrows and the stick drag the cursor, so drags play as with a mouse.
//
// A move of the mouse (or a finger) hides the focus and the cursor again. With the world's trace
// on, each change of focus ("focus: PATH") and each press of a target ("focus-press: PATH") is a
// log line.
class FocusNavigator : public Service {
public:
    // Right after input is sampled, so the pointer messages of the same frame see its presses.
    static constexpr int ServicePriority = 10;

    explicit FocusNavigator(World& world);
    ~FocusNavigator() override;

    struct Target {
        Ref<Object> What;
        Vec4 Rect{0.0f};     // screen pixels: x, y, width, height from the top-left
        bool Back = false;   // named "Back..." or "Cancel..."
        bool Cancel = false; // named "Cancel...": pressed by Escape before a back button
        bool Slider = false;
        FocusGroup* Group = nullptr; // the screen's focus group it belongs to, if any
        Vec2 Centre() const { return {Rect.x + Rect.z * 0.5f, Rect.y + Rect.w * 0.5f}; }
    };

    // The focus targets of this moment, in reading order (top to bottom, then left to right).
    std::vector<Target> Targets();
    Object* Focused() const { return _focused.Get(); }
    void Focus(Object* object) { _focused = object; }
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
    void Step(Input& input, const Actions& a);
    void MoveFocus(const std::vector<Target>& targets, Vec2 direction);
    void Tap(Input& input, Vec2 at, Object* what = nullptr);
    void SyncGroups(bool adopt);
    static FocusGroup* GroupOf(Object* object);
    void DrawOverlay(Renderer& renderer);
    bool TargetRect(Object& object, Vec4& rect) const;
    bool StillTarget(Object& object);

    World& _world;
    Ref<Object> _focused;
    Ref<Object> _traced;           // the focus last written to the trace
    Ref<Object> _shown;            // the focus last handed to a screen's focus group to draw
    Ref<Object> _dropdown;         // the drop-down last pressed, whose list may be open
    int _opening = 0;              // frames left to see that drop-down's list open
    bool _inList = false;          // the focus was on a row of that list
    const Scene* _scene = nullptr; // the active scene when last looked
    Vec2 _cursor{0.0f};
    bool _cursorShown = false;
    bool _holding = false;     // a press of ours is held (a drag)
    bool _releaseNext = false; // a tap of ours ends next frame
    Vec2 _releaseAt{0.0f};
    Vec2 _stickBefore{0.0f};
    Vec2 _repeatDirection{0.0f};
    double _repeatHeld = 0.0;
    double _repeatNext = 0.0;
    int _overlay = 0;
};

} // namespace pw::game
