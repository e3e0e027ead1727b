#pragma once

#include "platform/comic/Panel.h"
#include "platform/comic/StepChangedNotice.h"
#include "platform/comic/StepDirection.h"
#include "platform/core/Component.h"

#include <functional>
#include <string_view>
#include <vector>

namespace pw {

// The story step of one scene. The target step is where the story is going; the displayed
// position (a fractional step) moves towards it each frame, and the panels framed by the steps
// on either side of the displayed position are in view (their cameras on), all others out of
// view. The player moves the target step by one with taps, swipes and keys unless navigation is
// disabled; game code moves it through the operations below, which ignore the lock.
class StepSequencer : public Component {
    PW_TYPE(StepSequencer)
public:
    enum class SwipeDirection { Left, Right, Up, Down };
    PW_NESTED_ENUM(SwipeDirection, {"Left", 0}, {"Right", 1}, {"Up", 2}, {"Down", 3})

    // What one step shows.
    struct PanelStep {
        // The panel this step frames; may be empty for a step that changes no panel.
        Ref<pw::Panel> Panel;
        static void Describe(RecordBuilder<PanelStep>& r) { r.Field("Panel", &PanelStep::Panel); }
    };

    // The steps of the scene in story order; their number is the step count.
    std::vector<PanelStep> Steps;
    // The step the story is moving to. May be written directly: the displayed position follows
    // it (clamped into the steps) without a notice.
    int TargetStep = 0;
    // How fast the displayed position closes in on the target step: the gap shrinks by the
    // factor e^(-rate * seconds). Default 5 (most of a step in half a second); infinity jumps,
    // 0 holds the displayed position still.
    float GestureRate = 5.0f;
    // A multiplier on GestureRate set at run time, not by designers: 2 under the player's reduced
    // motion halves the time of a pan. Default 1.
    float PanSpeedFactor = 1.0f;
    // While true the player's taps, swipes and keys do nothing. Default false.
    bool NavigationDisabled = false;
    // Optional view object (the scene's main camera) moved to frame the displayed position:
    // it sits at the framed panel's world position plus ViewOffset, between two panels while
    // moving from one to the next.
    Ref<Object> View;
    Vec3 ViewOffset{0.0f, 0.0f, -10.0f};
    // Pixels a press must travel, mostly sideways, to count as a swipe; a shorter one is a tap.
    // Default 60.
    float SwipeDistance = 60.0f;

    // Raised with (old target, new target) by the step operations below.
    StepChangedNotice StepChanged;
    // Asked before the player's step back (tap, swipe or key; not the operations below) with the
    // step the story would leave: false refuses it, so a step the story cannot undo stays put
    // and the player's next forward input still moves on. Empty: every step back is allowed.
    std::function<bool(int from)> BackAllowed;

    static void Describe(TypeBuilder<StepSequencer>& t);

    // The scene's sequencer: the first live one in the scene of near (when given), else the first
    // in the loaded scenes; nullptr when there is none.
    static StepSequencer* Find(const Object* near = nullptr);

    // Class-wide: called with each sequencer as it is created, before any of its steps can
    // change, so a listener that outlives scenes (the audio manager) can follow the sequencer of
    // a scene that raises a step in its very first frame. Returns an id (never 0).
    using ArrivalListener = std::function<void(StepSequencer&)>;
    static int SubscribeArrivals(ArrivalListener listener);
    static void UnsubscribeArrivals(int id);

    int StepCount() const { return static_cast<int>(Steps.size()); }
    int LastStep() const { return StepCount() > 0 ? StepCount() - 1 : 0; }
    // Below the last step: add 1 and raise the notice; at (or past) the last step nothing happens.
    void IncrementStep();
    // Above step 0: subtract 1 and raise the notice; at step 0 nothing happens.
    void DecrementStep();
    // Set the target step to 0 or to the last step and raise the notice, even when already there.
    void GoToFirstStep();
    void GoToLastStep();
    // Clamps into 0 ... last step, stores and raises the notice (old and new target).
    void SetTargetStep(int step);
    // Moves the displayed position to the step at once, without a transition (clamped).
    void SetInterpolatedStep(int step);
    void SetGestureRate(float rate);
    void SetNavigationDisabled(bool disabled) { NavigationDisabled = disabled; }

    // The displayed position, in steps, always inside 0 ... last step.
    float DisplayedPosition() const { return _displayed; }
    // The step nearest the displayed position.
    int CurrentStep() const;
    Panel* PanelOfStep(int step) const;

    // The player's input. Each does nothing while navigation is disabled.
    // A tap that no UI element or scene object took: forward.
    void OnTap();
    // A swipe to the left goes forward, to the right back; up and down do nothing.
    void OnSwipe(SwipeDirection direction);
    // "Right" and "Space" go forward, "Left" back; other keys do nothing.
    void OnKey(std::string_view key);
    // A released press (screen pixels): a swipe or a tap as above. A press that a UI element or
    // a scene object took (taken) does nothing, so dragging a prop does not turn the page.
    void OnPointerRelease(Vec2 pressPosition, Vec2 releasePosition, bool taken);

    void OnCreate() override;
    // Reads the keys and the primary button once per frame and steps as the player asks.
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void ReadPlayerInput();
    // The player's step back, through BackAllowed.
    void PlayerStepBack();
    Vec2 _pressPosition{0.0f};
    bool _pressTaken = false;
    bool _pressSeen = false;
    void ChangeTarget(int newStep);
    // Calls the arrival listeners once.
    void Announce();
    float ClampedTarget() const;
    // Switches the panel cameras and moves the view to match the displayed position.
    void ShowDisplayed();

    float _displayed = 0.0f;
    bool _announced = false;
};

} // namespace pw
