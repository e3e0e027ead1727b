#pragma once

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/uikit/FocusAction.h"

#include <vector>

namespace pw {

class FocusNavigator;
class Input;
class Renderer;

// The world's keyboard and gamepad focus: which pressable thing is focused, the targets it can go
// to, their order, how the focus moves and the way back. The controls that read the keys
// (game/controls) hand it FocusActions; a screen's FocusNavigator keeps its own order, frame,
// slider step and way back for the widgets below it.
//
// Targets: the enabled pressables (UI buttons, sliders, drop-downs and their rows, clickable
// scene objects; see Pressables), interactable (their own flag and their canvas groups), whose
// centre is on screen and where a press at that centre would reach them (the pointer
// dispatcher's first hit is the object or one of its children): hidden, covered and blocked
// things are no targets. Their order is reading order (rows of 24 pixels, top to bottom, then
// left to right), with a screen's focus group as one block in its own order where its first
// widget comes. A scene object's rectangle is a 60-pixel square where the first camera that
// shows it puts it.
//
// A press of the focus is a tap at the target's centre, so the pointer messages, sounds and
// cursor animations are those of a click. With the world's trace on, each change of focus
// ("focus: PATH") and each press ("focus-press: PATH") is a log line. The focus is drawn as a
// ring over everything, except on a screen with a focus group, which draws its own frame.
class KeyboardFocus : public Service {
public:
    static constexpr int ServicePriority = 1030;

    explicit KeyboardFocus(World& world);
    ~KeyboardFocus() override;

    struct Target {
        Ref<Object> What;
        Vec4 Rect{0.0f};     // screen pixels: x, y, width, height from the top-left
        bool Back = false;   // a way back (WayBack Back or Cancel)
        bool Cancel = false; // WayBack Cancel: Back presses it before a Back button
        bool Slider = false;
        FocusNavigator* Group = nullptr; // the screen's focus group it belongs to, if any
        Vec2 Centre() const { return {Rect.x + Rect.z * 0.5f, Rect.y + Rect.w * 0.5f}; }
    };

    // The focus targets of this moment, in order.
    std::vector<Target> Targets();
    Object* Focused() const { return _focused.Get(); }
    void Focus(Object* object) { _focused = object; }

    // The input moment, before the controls' actions: ends a tap of the last frame and follows a
    // drop-down this focus opened into its list.
    void BeginFrame(Input& input);
    // Focus given to a screen's group from elsewhere (a script, a test) becomes the focus; true
    // when it did.
    bool AdoptGroupFocus();
    // Drops a focus whose target went away (a closed view, a pressed choice); a row chosen from a
    // drop-down's list gives the focus back to the drop-down.
    void DropGone();
    // Shows the focus where an action on an unfocused screen starts it: a screen's focus group
    // at its first widget (its last going up, left or back), else the target nearest the middle
    // of the screen, back buttons last; Next and Previous start at the first and the last target.
    void Show(const std::vector<Target>& targets, FocusAction action);
    // An action on the focused target (one of targets): Next / Previous walk the order, the
    // arrows move a focused slider (Left / Right) or the focus to the nearest target that way,
    // Press taps it (false for a slider, which keeps its value). Back is GoBack's.
    bool Apply(const std::vector<Target>& targets, FocusAction action);
    // Back: closes a drop-down list this focus opened, else raises the focused group's OnBack,
    // else presses the first Cancel target, else the first Back target, else raises the OnBack
    // of a group among the targets.
    void GoBack(const std::vector<Target>& targets);
    // Whether there is a focus, here or drawn by a screen's group, whose groups need a look.
    bool Busy() const { return _focused.Get() != nullptr || _shown.Get() != nullptr; }
    // After the actions: hands the focus to its screen's group to draw (and takes it from the
    // others) when the groups were looked at or there is a focus, and writes the trace line of a
    // change.
    void EndFrame(bool groups);

    // For a FocusNavigator's OnEnable and OnDisable: the groups the focus hands itself to.
    void JoinGroup(FocusNavigator& group);
    void LeaveGroup(FocusNavigator& group);

    // Where a target is on screen; false when it is nowhere to be seen.
    bool TargetRect(Object& object, Vec4& rect) const;
    // The outline drawn around a focused target (and the controls' cursor).
    static void DrawRing(Renderer& renderer, Vec4 rect);

private:
    void Tap(Vec2 at, Object* what);
    void Move(const std::vector<Target>& targets, Vec2 direction);
    bool StillTarget(Object& object);
    bool SyncGroups(bool adopt);
    static FocusNavigator* GroupOf(Object* object);

    World& _world;
    Ref<Object> _focused;
    Ref<Object> _traced;       // the focus last written to the trace
    Ref<Object> _shown;        // the focus last handed to a screen's focus group to draw
    Ref<Object> _dropdown;     // the drop-down last pressed, whose list may be open
    int _opening = 0;          // frames left to see that drop-down's list open
    bool _inList = false;      // the focus was on a row of that list
    bool _releaseNext = false; // a tap of ours ends next frame
    Vec2 _releaseAt{0.0f};
    int _overlay = 0;
    std::vector<FocusNavigator*> _groups; // enabled, in the order they joined
};

} // namespace pw
