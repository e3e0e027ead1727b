#pragma once

#include "platform/core/ScreenSize.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "platform/input/PointerEvent.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace pw {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3 };

struct Touch {
    int Id = 0;
    Vec2 Position{0.0f}; // pixels, origin top-left
    Vec2 Delta{0.0f};    // pixels since the previous frame
    TouchPhase Phase = TouchPhase::Began;
};

// The player's input as of this frame, sampled once at the input moment of the frame: pointer,
// buttons, touches and keys, pressed ("down": this frame), held, and released ("up": this
// frame). Two sources feed it: live SDL events handed in by the app, and a script of timed
// actions (the only source in headless runs and tests). The first touch also drives the
// pointer and its primary button, as on a phone. Making the service also makes the pointer
// dispatcher. Live state lives in Input.cpp, the SDL translation in SdlEventTranslation.cpp, the
// script's runner in InputScriptRunner.cpp (its format: InputScript.h).
class Input : public Service {
public:
    // Sampled first: everything in the frame reads this frame's input.
    static constexpr int ServicePriority = 0;

    explicit Input(World& world);
    ~Input() override;

    // Pointer.
    Vec2 PointerPosition() const { return _pointer; }
    Vec2 PointerDelta() const { return _pointerDelta; }
    bool ButtonDown(PointerButton button = PointerButton::Primary) const {
        return _buttons[Index(button)].Down;
    }
    bool ButtonHeld(PointerButton button = PointerButton::Primary) const {
        return _buttons[Index(button)].Held;
    }
    bool ButtonUp(PointerButton button = PointerButton::Primary) const { return _buttons[Index(button)].Up; }

    // Touches, in the order they began; an ended touch is listed for the frame it ended in.
    const std::vector<Touch>& Touches() const { return _touches; }
    int TouchCount() const { return static_cast<int>(_touches.size()); }

    // Keys by name ("Space", "Escape", "Return", "A", "Left"...), case-insensitive.
    bool KeyDown(std::string_view name) const;
    bool KeyHeld(std::string_view name) const;
    bool KeyUp(std::string_view name) const;
    // Whether any key or pad button went down this frame.
    bool AnyKeyDown() const { return !_keysDown.empty() || !_padDown.empty(); }

    // Gamepad buttons by SDL's game controller names ("a", "b", "x", "y", "back", "start",
    // "dpup", "dpdown", "dpleft", "dpright", "leftshoulder", "rightshoulder"...),
    // case-insensitive, of every connected pad together.
    bool PadDown(std::string_view name) const;
    bool PadHeld(std::string_view name) const;
    bool PadUp(std::string_view name) const;
    // The left stick, each axis -1..1 (y down), with a small dead zone already taken out.
    Vec2 Stick() const { return _stick; }
    // Gamepads open now (plugged in while playing or before).
    int PadCount() const { return static_cast<int>(_pads.size()); }

    // Named buttons, from the keyboard and the gamepad:
    //   "MainAction": Space, pad a, a primary press, a tap.
    //   "StepForward": Right, Space, pad dpright or rightshoulder.
    //   "StepBack": Left, pad dpleft or leftshoulder.
    bool NamedButtonDown(std::string_view name) const;
    bool NamedButtonHeld(std::string_view name) const;
    bool NamedButtonUp(std::string_view name) const;

    // Takes this frame's press of a key or pad button: whoever reads it later in the frame sees
    // it as not pressed (focus navigation uses the arrows it moves focus with).
    void TakeKey(std::string_view name);
    void TakePad(std::string_view name);

    // The pointer moved and pressed on the player's behalf (keyboard and gamepad cursor, focus
    // presses), applied at once: called at the input moment, the pointer messages of the same
    // frame see them. A move counts in this frame's PointerDelta, so a drag sees it travel.
    void MovePointer(Vec2 position) {
        _pointerDelta += position - _pointer;
        PointerTo(position);
    }
    void PressPointer(Vec2 position) { Press(PointerButton::Primary, position); }
    void ReleasePointer(Vec2 position) { Release(PointerButton::Primary, position); }

    // The pointer's space: the screen's size in pixels (the ScreenSize service, which the display
    // keeps equal to the screen it shows; screen modes belong to the display).
    int ScreenWidth() const { return _screen.Width(); }
    int ScreenHeight() const { return _screen.Height(); }
    void SetScreenSize(int width, int height);

    // Live events, handed in by the app as it pumps SDL; applied at the next input moment.
    void FeedSdlEvent(const SDL_Event& event);

    // The input script (format in InputScript.h). A bad line is reported (file and line) and
    // skipped; the rest plays. A script over the bounds of InputScript is refused whole. Returns
    // false when a line was bad, or the file could not be read or was too long.
    bool LoadScript(const std::string& path);
    bool LoadScriptText(const std::string& text, const std::string& name);
    bool ScriptFinished() const;
    // Called when the script reaches "screenshot NAME".
    std::function<void(const std::string&)> OnScreenshot;

    void OnInput() override;

private:
    struct ButtonState {
        bool Down = false, Held = false, Up = false;
    };
    // A pointer or key change waiting for the next input moment.
    struct Raw {
        enum Kind {
            Move,
            Press,
            Release,
            TouchBegin,
            TouchMove,
            TouchEnd,
            KeyPress,
            KeyRelease,
            PadPress,
            PadRelease,
            StickMove,
            PadAdded,
            PadRemoved
        } What = Move;
        int Id = 0; // button index or touch id
        Vec2 Position{0.0f};
        std::string Key;
    };

    static int Index(PointerButton b) { return b == PointerButton::Secondary ? 1 : 0; }
    void Apply(const Raw& raw);
    void RunAction(const ScriptAction& action);
    void PointerTo(Vec2 position);
    void Press(PointerButton button, Vec2 position);
    void Release(PointerButton button, Vec2 position);
    void TouchBegin(int id, Vec2 position);
    void TouchMove(int id, Vec2 position);
    void TouchEnd(int id, Vec2 position);
    void KeyPress(const std::string& name);
    void KeyRelease(const std::string& name);
    void PadPress(const std::string& name);
    void PadRelease(const std::string& name);
    void SetStick(Vec2 stick);
    void ClosePad(int instance);
    void CloseAllPads();

    World& _world;
    ScreenSize& _screen;
    Vec2 _pointer{0.0f};
    Vec2 _pointerDelta{0.0f};
    Vec2 _lastPointer{0.0f};
    ButtonState _buttons[2];
    std::vector<Touch> _touches;
    int _primaryTouch = -1; // the touch that drives the pointer
    std::set<std::string> _keysHeld, _keysDown, _keysUp;
    std::set<std::string> _padHeld, _padDown, _padUp;
    Vec2 _stick{0.0f};
    Vec2 _rawStick{0.0f};                     // live axes before the dead zone
    std::vector<std::pair<int, void*>> _pads; // SDL instance id, SDL_GameController
    std::vector<Raw> _pending;
    std::vector<Raw> _nextFrame; // releases of taps, keys and touches
    std::vector<ScriptAction> _script;
    std::vector<std::string> _scriptNames; // what the actions' Name indexes
    std::size_t _scriptNext = 0;
    struct Drag {
        bool Active = false;
        double Start = 0, Duration = 0;
        Vec2 From{0.0f}, To{0.0f};
    } _drag;
};

} // namespace pw
