/*
 * Moves a scene through its story steps and shows the panels that go with them. Input and game
 * code change TargetStep, mostly through ChangeTarget, which tells the listeners; each frame
 * OnFrame then lets the displayed position close in on the target, and ShowDisplayed turns that
 * position into panel cameras and a view position. The two values are separate: a target change is
 * immediate, while the picture follows over later frames. Listeners for new sequencers live in a
 * list shared by the whole program, and each sequencer announces itself to them once.
 */
#include "platform/comic/StepSequencer.h"

#include "platform/comic/Panel.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerDispatcher.h"

#include <algorithm>
#include <cmath>

namespace pw {

PW_COMPONENT(StepSequencer, Component)

namespace {
// Closer than this the displayed position takes the target exactly, so a transition ends.
constexpr float SnapDistance = 1e-3f;
} // namespace

void StepSequencer::Describe(TypeBuilder<StepSequencer>& t) {
    // Found every frame by the panels and the navigation.
    t.KeepList();
    t.Field("Steps", &StepSequencer::Steps);
    t.Field("TargetStep", &StepSequencer::TargetStep);
    t.Field("GestureRate", &StepSequencer::GestureRate);
    t.Field("NavigationDisabled", &StepSequencer::NavigationDisabled);
    t.Field("View", &StepSequencer::View);
    t.Field("ViewOffset", &StepSequencer::ViewOffset);
    t.Field("SwipeDistance", &StepSequencer::SwipeDistance);
    t.Method("IncrementStep", &StepSequencer::IncrementStep);
    t.Method("DecrementStep", &StepSequencer::DecrementStep);
    t.Method("GoToFirstStep", &StepSequencer::GoToFirstStep);
    t.Method("GoToLastStep", &StepSequencer::GoToLastStep);
    t.Method("SetTargetStep", &StepSequencer::SetTargetStep);
    t.Method("SetInterpolatedStep", &StepSequencer::SetInterpolatedStep);
    t.Method("SetGestureRate", &StepSequencer::SetGestureRate);
    t.Method("SetNavigationDisabled", &StepSequencer::SetNavigationDisabled);
}

// Without near the current world is searched. With it, a sequencer in the same scene wins, and one
// from another scene is returned only when that scene has none.
StepSequencer* StepSequencer::Find(const Object* near) {
    World* world = near != nullptr ? &near->GetWorld() : World::Current();
    if (world == nullptr) {
        return nullptr;
    }
    std::vector<StepSequencer*> all = world->FindAll<StepSequencer>();
    if (near != nullptr) {
        for (StepSequencer* s : all) {
            if (s->GetObject().GetScene() == near->GetScene()) {
                return s;
            }
        }
    }
    return all.empty() ? nullptr : all.front();
}

namespace {
struct Arrival {
    int Id;
    StepSequencer::ArrivalListener Call;
};
// A function-local static is built on first use, so subscribing works even while other files'
// globals are still being initialised.
std::vector<Arrival>& Arrivals() {
    static std::vector<Arrival> arrivals;
    return arrivals;
}
int& NextArrivalId() {
    static int next = 1;
    return next;
}
} // namespace

int StepSequencer::SubscribeArrivals(ArrivalListener listener) {
    // Ids start at 1 and only count up, so the id of a removed listener is not handed out again
    // and a late unsubscribe cannot hit someone else's entry.
    int id = NextArrivalId()++;
    Arrivals().push_back(Arrival{id, std::move(listener)});
    return id;
}

void StepSequencer::UnsubscribeArrivals(int id) {
    std::erase_if(Arrivals(), [id](const Arrival& a) { return a.Id == id; });
}

void StepSequencer::Announce() {
    if (_announced) {
        return;
    }
    // Set before the calls: a listener that changes the step comes back here through ChangeTarget
    // and must not start a second round.
    _announced = true;
    // A copy: a listener may subscribe or unsubscribe others.
    std::vector<Arrival> listeners = Arrivals();
    for (const Arrival& a : listeners) {
        // The live list is checked before each call, so a listener removed by an earlier one is
        // skipped. One added during the round is not in the copy and does not hear of this
        // sequencer.
        bool live =
            std::any_of(Arrivals().begin(), Arrivals().end(), [&](const Arrival& x) { return x.Id == a.Id; });
        if (live && a.Call) {
            a.Call(*this);
        }
    }
}

// Stores newStep as given; the callers keep it in range. The target is written before the notice
// goes out, so listeners that read TargetStep already see the new step.
void StepSequencer::ChangeTarget(int newStep) {
    // A step raised before the sequencer's own creation hook still reaches the followers.
    Announce();
    int oldStep = TargetStep;
    TargetStep = newStep;
    StepChanged.Raise(oldStep, newStep);
}

void StepSequencer::IncrementStep() {
    // With 4 steps the target stops at 3. With no steps the limit is -1, so a target of 0 stays
    // put and no notice is raised.
    if (TargetStep < StepCount() - 1) {
        ChangeTarget(TargetStep + 1);
    }
}

void StepSequencer::DecrementStep() {
    if (TargetStep > 0) {
        ChangeTarget(TargetStep - 1);
    }
}

void StepSequencer::GoToFirstStep() {
    ChangeTarget(0);
}

void StepSequencer::GoToLastStep() {
    ChangeTarget(LastStep());
}

void StepSequencer::SetTargetStep(int step) {
    ChangeTarget(std::clamp(step, 0, LastStep()));
}

// Only the displayed position moves. TargetStep stays, so unless the rate is 0 the next OnFrame
// starts back towards the target if the two differ.
void StepSequencer::SetInterpolatedStep(int step) {
    _displayed = static_cast<float>(std::clamp(step, 0, LastStep()));
    ShowDisplayed();
}

void StepSequencer::SetGestureRate(float rate) {
    // NaN needs its own test because every comparison with it is false. Infinity passes, as it
    // means a jump.
    if (std::isnan(rate) || rate < 0.0f) {
        Log::Error("StepSequencer on '" + GetObject().Name() + "': gesture rate must be 0 or more, got " +
                   std::to_string(rate));
        return;
    }
    GestureRate = rate;
}

int StepSequencer::CurrentStep() const {
    // Halves round up here: 1.4 gives step 1, 1.5 gives step 2.
    return static_cast<int>(std::lround(_displayed));
}

Panel* StepSequencer::PanelOfStep(int step) const {
    if (step < 0 || step >= StepCount()) {
        return nullptr;
    }
    return Steps[static_cast<std::size_t>(step)].Panel.Get();
}

void StepSequencer::OnTap() {
    if (!NavigationDisabled) {
        IncrementStep();
    }
}

void StepSequencer::OnSwipe(SwipeDirection direction) {
    if (NavigationDisabled) {
        return;
    }
    if (direction == SwipeDirection::Left) {
        IncrementStep();
    } else if (direction == SwipeDirection::Right) {
        PlayerStepBack();
    }
}

void StepSequencer::OnKey(std::string_view key) {
    if (NavigationDisabled) {
        return;
    }
    if (key == "Right" || key == "Space") {
        IncrementStep();
    } else if (key == "Left") {
        PlayerStepBack();
    }
}

// Swipes and keys go back through here so that BackAllowed can refuse; game code calls
// DecrementStep directly and is not asked.
void StepSequencer::PlayerStepBack() {
    if (BackAllowed && !BackAllowed(TargetStep)) {
        return;
    }
    DecrementStep();
}

void StepSequencer::OnPointerRelease(Vec2 pressPosition, Vec2 releasePosition, bool taken) {
    if (taken || NavigationDisabled) {
        return;
    }
    // With SwipeDistance 60, a travel of (-80, 20) is a swipe to the left and (10, 5) a tap. (20,
    // -90) is neither, being mostly vertical, and so is (50, 40): its length is about 64, too long
    // for a tap, but its sideways part is too short for a swipe.
    Vec2 travel = releasePosition - pressPosition;
    if (std::fabs(travel.x) >= SwipeDistance && std::fabs(travel.x) > std::fabs(travel.y)) {
        OnSwipe(travel.x < 0.0f ? SwipeDirection::Left : SwipeDirection::Right);
    } else if (glm::length(travel) < SwipeDistance) {
        OnTap();
    }
}

// TargetStep may be written directly with any value, so it is clamped on reading and the stored
// value is left alone.
float StepSequencer::ClampedTarget() const {
    return static_cast<float>(std::clamp(TargetStep, 0, LastStep()));
}

void StepSequencer::OnCreate() {
    Announce();
    // Starting at the target means the scene opens on its step without a pan.
    _displayed = ClampedTarget();
    ShowDisplayed();
}

void StepSequencer::ReadPlayerInput() {
    Input* input = GetWorld().Find<Input>();
    if (input == nullptr) {
        return;
    }
    // The keyboard's and the gamepad's step buttons (Right/Space and Left, pad right and left).
    if (input->NamedButtonDown("StepForward")) {
        OnKey("Right");
    }
    if (input->NamedButtonDown("StepBack")) {
        OnKey("Left");
    }
    // Whether something took the press is known from the pointer moment of the press frame.
    if (input->ButtonDown(PointerButton::Primary)) {
        _pressPosition = input->PointerPosition();
        PointerDispatcher* dispatcher = GetWorld().Find<PointerDispatcher>();
        // Remembered until the release, which may come many frames later, when the dispatcher's
        // answer may no longer be about this press.
        _pressTaken = dispatcher != nullptr && dispatcher->PressTaken();
        _pressSeen = true;
    }
    // A release counts only if its press was seen here, so a button already held when the
    // sequencer appeared does not turn the page. The press is handled first, so both may fall in
    // one frame.
    if (input->ButtonUp(PointerButton::Primary) && _pressSeen) {
        _pressSeen = false;
        OnPointerRelease(_pressPosition, input->PointerPosition(), _pressTaken);
    }
}

void StepSequencer::OnFrame() {
    ReadPlayerInput();
    const float goal = ClampedTarget();
    const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime);
    // Handled apart from the decay below, where infinity times a zero factor would give NaN; this
    // way the jump also lands when no game time passes.
    if (std::isinf(GestureRate)) {
        _displayed = goal;
    } else if (GestureRate > 0.0f && dt > 0.0f) {
        // Exponential decay makes the speed independent of the frame rate: at rate 5 and factor 1,
        // a gap of 1 shrinks to about 0.61 after 0.1 seconds, whether in one frame or two of 0.05.
        _displayed =
            goal + (_displayed - goal) * std::exp(-GestureRate * std::max(PanSpeedFactor, 0.0f) * dt);
    }
    // The decay only approaches the goal. Without the snap, floor and ceil would go on naming two
    // steps and keep both panels' cameras on long after the move looks finished.
    if (std::fabs(_displayed - goal) < SnapDistance) {
        _displayed = goal;
    }
    ShowDisplayed();
}

void StepSequencer::OnLateFrame() {
    // A jump asked for later in the frame (an infinite rate set by a routine with a new target)
    // lands in this frame, before the rate is put back.
    if (std::isinf(GestureRate) && _displayed != ClampedTarget()) {
        _displayed = ClampedTarget();
        ShowDisplayed();
    }
}

void StepSequencer::ShowDisplayed() {
    // Steps can change at run time, so the position is brought back into range before it is used
    // as an index.
    _displayed = std::clamp(_displayed, 0.0f, static_cast<float>(LastStep()));
    const int before = static_cast<int>(std::floor(_displayed));
    // At 1.25 the steps are 1 and 2 and both panels are in view; at exactly 2 floor and ceil agree
    // and only that step's panel is.
    const int after = static_cast<int>(std::ceil(_displayed));
    Panel* first = PanelOfStep(before);
    Panel* second = PanelOfStep(after);
    // Panels may be framed by several steps: decide each panel once.
    std::vector<Panel*> seen;
    for (const PanelStep& step : Steps) {
        Panel* panel = step.Panel.Get();
        if (panel == nullptr || std::find(seen.begin(), seen.end(), panel) != seen.end()) {
            continue;
        }
        seen.push_back(panel);
        panel->SetInView(panel == first || panel == second);
    }
    Object* view = View.Get();
    // A step without a panel gives no place to frame, so the view stays where it was.
    if (view == nullptr || first == nullptr) {
        return;
    }
    Vec3 from = first->GetObject().Position();
    // When only the later step lacks a panel, the view rests on the first one instead of moving.
    Vec3 to = second != nullptr ? second->GetObject().Position() : from;
    float t = _displayed - static_cast<float>(before);
    // With panels at x 0 and 20 and a position of 1.25, t is 0.25 and the view sits at x 5, plus
    // the offset.
    view->SetPosition(from + (to - from) * t + ViewOffset);
}

} // namespace pw
