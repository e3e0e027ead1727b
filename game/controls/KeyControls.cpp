#include "game/controls/KeyControls.h"

#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/KeyboardFocus.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pw::game {

namespace {

struct Binding {
    std::array<const char*, 2> Keys; // key names as Input reads them; nullptr: none
    const char* Pad;                 // the pad button; nullptr: none
};

// Each ControlInput's keys and pad button, in the order of the enumeration.
constexpr Binding kBindings[] = {
    {{"Up", nullptr}, "dpup"},     {{"Down", nullptr}, "dpdown"},
    {{"Left", nullptr}, "dpleft"}, {{"Right", nullptr}, "dpright"},
    {{"Tab", nullptr}, nullptr},   {{"Return", "Keypad Enter"}, "a"},
    {{"Escape", nullptr}, "b"},    {{"Left Shift", "Right Shift"}, nullptr},
};

const Binding& BindingOf(ControlInput what) {
    return kBindings[static_cast<int>(what)];
}

// Whether one of the input's keys or its pad button went down this frame (held: is down).
bool IsDown(const Input& input, ControlInput what, bool held) {
    const Binding& b = BindingOf(what);
    for (const char* key : b.Keys) {
        if (key != nullptr && (held ? input.KeyHeld(key) : input.KeyDown(key))) {
            return true;
        }
    }
    return b.Pad != nullptr && (held ? input.PadHeld(b.Pad) : input.PadDown(b.Pad));
}

bool Pressed(const Input& input, ControlInput what) {
    return IsDown(input, what, false);
}

bool Held(const Input& input, ControlInput what) {
    return IsDown(input, what, true);
}

void Take(Input& input, ControlInput what) {
    const Binding& b = BindingOf(what);
    for (const char* key : b.Keys) {
        if (key != nullptr) {
            input.TakeKey(key);
        }
    }
    if (b.Pad != nullptr) {
        input.TakePad(b.Pad);
    }
}

struct Arrow {
    ControlInput Input;
    FocusAction Action;
    Vec2 Direction;
};
constexpr Arrow kArrows[] = {{ControlInput::Up, FocusAction::Up, {0, -1}},
                             {ControlInput::Down, FocusAction::Down, {0, 1}},
                             {ControlInput::Left, FocusAction::Left, {-1, 0}},
                             {ControlInput::Right, FocusAction::Right, {1, 0}}};

FocusAction ActionOf(Vec2 direction) {
    for (const Arrow& arrow : kArrows) {
        if (arrow.Direction == direction) {
            return arrow.Action;
        }
    }
    return FocusAction::Down;
}

// Square of a length, for comparisons.
float Length2(Vec2 v) {
    return v.x * v.x + v.y * v.y;
}

} // namespace

// This frame's player actions, from the keyboard and the gamepads together.
struct KeyControls::Actions {
    Vec2 Direction{0.0f}; // one step of focus: x or y is -1 or 1
    bool Horizontal = false;
    bool Tab = false, TabBack = false;
    bool SubmitDown = false, SubmitHeld = false;
    bool Cancel = false;
    Vec2 Move{0.0f}; // cursor motion, -1..1 on each axis
    bool Shift = false;
    bool Story = false; // the screen has a step sequencer

    bool Wanted() const { return Direction != Vec2(0.0f) || Tab || SubmitDown || Cancel; }
};

KeyControls::KeyControls(World& world) : _world(world), _focus(world.Get<KeyboardFocus>()) {
    // Made with the controls, so that their first frame reads sampled input.
    world.Get<Input>();
    _overlay = world.Get<Renderer>().AddOverlay([this](Renderer& r) {
        if (_focus.Focused() == nullptr && _cursorShown) {
            KeyboardFocus::DrawRing(r, Vec4(_cursor.x - 6.0f, _cursor.y - 6.0f, 12.0f, 12.0f));
        }
    });
}

KeyControls::~KeyControls() {
    if (Renderer* renderer = _world.Find<Renderer>()) {
        renderer->RemoveOverlay(_overlay);
    }
}

KeyControls::Actions KeyControls::Read(Input& input) {
    Actions a;
    a.Shift = Held(input, ControlInput::Shift);
    Vec2 heldDirection(0.0f);
    for (const Arrow& arrow : kArrows) {
        if (!a.Shift && Pressed(input, arrow.Input)) {
            a.Direction = arrow.Direction;
            a.Horizontal = arrow.Direction.x != 0.0f;
        }
        if (Held(input, arrow.Input)) {
            a.Move += arrow.Direction;
            heldDirection = arrow.Direction;
        }
    }
    // A held arrow (or D-pad) moves the focus again after RepeatDelay, then every
    // RepeatInterval, while something is focused.
    if (a.Direction != Vec2(0.0f)) {
        _repeatDirection = a.Direction;
        _repeatHeld = 0.0;
        _repeatNext = RepeatDelay;
    } else if (heldDirection == _repeatDirection && heldDirection != Vec2(0.0f) && !a.Shift && !_holding &&
               _focus.Focused() != nullptr) {
        _repeatHeld += _world.GetTime().RealDeltaTime;
        if (_repeatHeld + 1e-9 >= _repeatNext) {
            _repeatNext += RepeatInterval;
            a.Direction = heldDirection;
            a.Horizontal = heldDirection.x != 0.0f;
        }
    } else {
        _repeatDirection = Vec2(0.0f);
    }
    a.Tab = input.KeyDown("Tab");
    a.TabBack = a.Tab && a.Shift;
    a.SubmitDown = Pressed(input, ControlInput::Submit);
    a.SubmitHeld = Held(input, ControlInput::Submit);
    a.Cancel = Pressed(input, ControlInput::Cancel);
    // Whether the screen holds a story matters only when something was pressed or the stick is
    // off its rest, so the scene is not searched in every frame.
    Vec2 stick = input.Stick();
    if (Length2(stick) > 0.0f || a.Wanted()) {
        a.Story = StepSequencer::Find() != nullptr;
    }
    // A flick of the stick steps focus once (it has to come back before the next): while
    // something is focused, and always on a menu, where the stick has no cursor to move.
    if (a.Direction == Vec2(0.0f) && Length2(_stickBefore) < 0.25f && Length2(stick) >= 0.25f &&
        (_focus.Focused() != nullptr || !a.Story)) {
        a.Direction = std::fabs(stick.x) > std::fabs(stick.y) ? Vec2(stick.x > 0 ? 1 : -1, 0)
                                                              : Vec2(0, stick.y > 0 ? 1 : -1);
        a.Horizontal = a.Direction.x != 0.0f;
    }
    _stickBefore = stick;
    return a;
}

void KeyControls::OnInput() {
    Input& input = _world.Get<Input>();
    _focus.BeginFrame(input);
    // Another scene: the cursor of the last one has nothing to point at.
    if (const Scene* scene = _world.Scenes().Active(); scene != _scene) {
        _scene = scene;
        if (!_holding) {
            _cursorShown = false;
        }
    }
    // The mouse (or a finger) moving takes over: no ring, no keyboard cursor. Moves of ours do
    // not count: they are made after this look, and the next input moment measures the
    // pointer's motion from where they left it.
    if (!_holding && Length2(input.PointerDelta()) > 0.25f) {
        _focus.Focus(nullptr);
        _cursorShown = false;
    }
    const Actions a = Read(input);
    // The screens' focus groups are looked at only while there is a focus or a key to handle.
    const bool groups = _focus.Busy() || a.Wanted();
    if (groups && _focus.AdoptGroupFocus()) {
        _cursorShown = false;
    }
    Step(input, a);
    _focus.EndFrame(groups);
}

void KeyControls::Step(Input& input, const Actions& a) {
    const float dt = static_cast<float>(_world.GetTime().DeltaTime);
    const Vec2 screen(static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight()));
    Vec2 stick = input.Stick();
    auto takeArrows = [&]() {
        for (const Arrow& arrow : kArrows) {
            Take(input, arrow.Input);
        }
    };
    // A press of ours is the only thing Enter (or A) does this frame.
    auto takeSubmit = [&]() { Take(input, ControlInput::Submit); };
    auto moveCursor = [&](Vec2 move) {
        if (!_cursorShown) {
            _cursor = screen * 0.5f;
            if (Object* focused = _focus.Focused()) {
                Vec4 r;
                if (_focus.TargetRect(*focused, r)) {
                    _cursor = Vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
                }
            }
            _cursorShown = true;
        }
        _focus.Focus(nullptr);
        _cursor = glm::clamp(_cursor + move * CursorSpeed * dt, Vec2(0.0f), screen - Vec2(1.0f));
        input.MovePointer(_cursor);
    };

    _focus.DropGone();

    // A held press of ours: the arrows and the stick drag it until the key lets go.
    if (_holding) {
        moveCursor(a.Move + stick);
        takeArrows();
        if (!a.SubmitHeld) {
            _holding = false;
            input.ReleasePointer(_cursor);
        }
        return;
    }
    Vec2 free = (a.Shift ? a.Move : Vec2(0.0f)) + (_focus.Focused() || !a.Story ? Vec2(0.0f) : stick);
    if (Length2(free) > 0.0f) {
        moveCursor(free);
        takeArrows();
        if (a.Shift) {
            return;
        }
    }

    if (!a.Wanted()) {
        return;
    }
    std::vector<KeyboardFocus::Target> targets = _focus.Targets();
    if (Object* focused = _focus.Focused();
        focused != nullptr && std::ranges::none_of(targets, [&](const KeyboardFocus::Target& t) {
            return t.What.Get() == focused;
        })) {
        _focus.Focus(nullptr); // it went away (a closed view, a pressed choice)
    }

    if (a.Cancel) {
        _focus.GoBack(targets);
        return;
    }
    // One action a frame: Tab before an arrow before Enter.
    const FocusAction action = a.Tab ? (a.TabBack ? FocusAction::Previous : FocusAction::Next)
                               : a.Direction != Vec2(0.0f) ? ActionOf(a.Direction)
                                                           : FocusAction::Press;

    if (_focus.Focused() == nullptr) {
        // Showing the focus is the first thing a key does on a menu; in a story only Tab, Up
        // and Down do it (Left and Right step the story, Enter presses at the cursor).
        bool starts = a.Tab || (a.Direction != Vec2(0.0f) && (!a.Story || !a.Horizontal)) ||
                      (a.SubmitDown && !a.Story && !_cursorShown);
        if (starts && !targets.empty()) {
            _focus.Show(targets, action);
            _cursorShown = false;
            takeArrows();
            takeSubmit();
            return;
        }
        // With nothing focused Enter presses at the cursor once it shows; else it is left to
        // what else reads it (a spot the story waits for).
        if (a.SubmitDown && _cursorShown) {
            takeSubmit();
            Vec2 at = _cursor;
            input.MovePointer(at);
            input.PressPointer(at);
            _holding = true;
        }
        return;
    }

    if (action == FocusAction::Press) {
        if (a.SubmitDown && _focus.Apply(targets, action)) {
            takeSubmit();
        }
        return;
    }
    _focus.Apply(targets, action);
    if (!a.Tab) {
        takeArrows();
    }
}

} // namespace pw::game
