/*
 * Turns queued raw changes and timed script actions into one steady picture of the input for each
 * frame. OnInput first wipes what lasted a single frame, then applies the changes held over from
 * the last frame, the live ones, a running drag and the script actions now due. All of them end in
 * the same small press, release and move methods, which derive the down and up marks from the held
 * state. Queries only read that state, while TakeKey and TakePad remove a press so that later
 * readers miss it.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"
#include "platform/input/PointerDispatcher.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace pw {

namespace {
// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which a plain char can hold.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

Input::Input(World& world) : _world(world), _screen(world.Get<ScreenSize>()) {
    // Starts in the middle of the screen, for example (960, 540) at 1920x1080. _lastPointer starts
    // equal, so the first frame shows no travel unless the pointer really moves.
    _pointer = Vec2(static_cast<float>(ScreenWidth()) * 0.5f, static_cast<float>(ScreenHeight()) * 0.5f);
    _lastPointer = _pointer;
    // Pointer messages come with input: whoever makes one gets the other.
    world.Get<PointerDispatcher>();
}

Input::~Input() {
    CloseAllPads();
}

// The key and pad sets hold lower-case names, so both storing and asking must go through Lower;
// "Space" and "SPACE" find the same entry.
bool Input::KeyDown(std::string_view name) const {
    return _keysDown.contains(Lower(name));
}
bool Input::KeyHeld(std::string_view name) const {
    return _keysHeld.contains(Lower(name));
}
bool Input::KeyUp(std::string_view name) const {
    return _keysUp.contains(Lower(name));
}

bool Input::PadDown(std::string_view name) const {
    return _padDown.contains(Lower(name));
}
bool Input::PadHeld(std::string_view name) const {
    return _padHeld.contains(Lower(name));
}
bool Input::PadUp(std::string_view name) const {
    return _padUp.contains(Lower(name));
}

namespace {

// What makes up a named button: keys, pad buttons, and whether the primary pointer button counts.
struct NamedButton {
    const char* Name;
    std::vector<const char*> Keys;
    std::vector<const char*> Pad;
    bool Pointer;
};

// Names in the table must be lower case, as only the asked name is lowered before the comparison;
// key names may be mixed, since KeyDown lowers them. The table is static, so the returned pointer
// stays valid. An unknown name gives null, which the three callers turn into false without a
// message.
const NamedButton* FindNamed(std::string_view name) {
    static const std::vector<NamedButton> named = {
        {"mainaction", {"Space"}, {"a"}, true},
        {"stepforward", {"Right", "Space"}, {"dpright", "rightshoulder"}, false},
        {"stepback", {"Left"}, {"dpleft", "leftshoulder"}, false},
    };
    std::string lower = Lower(name);
    for (const NamedButton& n : named) {
        if (lower == n.Name) {
            return &n;
        }
    }
    return nullptr;
}

} // namespace

// One source is enough. Because it asks KeyDown and PadDown, a press removed by TakeKey("Space")
// no longer counts for either MainAction or StepForward.
bool Input::NamedButtonDown(std::string_view name) const {
    const NamedButton* n = FindNamed(name);
    if (n == nullptr) {
        return false;
    }
    return std::ranges::any_of(n->Keys, [&](const char* k) { return KeyDown(k); }) ||
           std::ranges::any_of(n->Pad, [&](const char* b) { return PadDown(b); }) ||
           (n->Pointer && ButtonDown());
}

bool Input::NamedButtonHeld(std::string_view name) const {
    const NamedButton* n = FindNamed(name);
    if (n == nullptr) {
        return false;
    }
    return std::ranges::any_of(n->Keys, [&](const char* k) { return KeyHeld(k); }) ||
           std::ranges::any_of(n->Pad, [&](const char* b) { return PadHeld(b); }) ||
           (n->Pointer && ButtonHeld());
}

// True when any one source was let go this frame, even if another still holds the button:
// releasing Space with pad a down gives Up and Held together.
bool Input::NamedButtonUp(std::string_view name) const {
    const NamedButton* n = FindNamed(name);
    if (n == nullptr) {
        return false;
    }
    return std::ranges::any_of(n->Keys, [&](const char* k) { return KeyUp(k); }) ||
           std::ranges::any_of(n->Pad, [&](const char* b) { return PadUp(b); }) || (n->Pointer && ButtonUp());
}

// Removes only the down mark. The key stays held and still gives its up mark later, and there is
// no new down until it has been released and pressed again.
void Input::TakeKey(std::string_view name) {
    _keysDown.erase(Lower(name));
}

void Input::TakePad(std::string_view name) {
    _padDown.erase(Lower(name));
}

// A size of zero or less is logged and refused, and the old size stays.
void Input::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Input: screen size must be positive, got " + std::to_string(width) + "x" +
                   std::to_string(height));
        return;
    }
    _screen.Set(width, height);
}

// The order matters: marks of the last frame are cleared before anything new is applied, or the
// new ones would be lost too.
void Input::OnInput() {
    for (ButtonState& b : _buttons) {
        b.Down = false;
        b.Up = false;
    }
    _keysDown.clear();
    _keysUp.clear();
    _padDown.clear();
    _padUp.clear();
    // Ended touches were kept for the frame they ended in and go now. The others count as resting
    // until a move arrives.
    std::erase_if(_touches, [](const Touch& t) { return t.Phase == TouchPhase::Ended; });
    for (Touch& t : _touches) {
        t.Phase = TouchPhase::Stationary;
        t.Delta = Vec2(0.0f);
    }
    _lastPointer = _pointer;

    // The list is moved out before it is applied, so whatever is queued from here on waits for the
    // next frame. It goes ahead of the live changes because it is older.
    std::vector<Raw> later = std::move(_nextFrame);
    _nextFrame.clear();
    for (const Raw& r : later) {
        Apply(r);
    }
    std::vector<Raw> live = std::move(_pending);
    _pending.clear();
    for (const Raw& r : live) {
        Apply(r);
    }

    // The small addition absorbs rounding: a clock that has summed to 0.9999999999999999 still
    // plays an action set for 1.0 in this frame.
    double now = _world.GetTime().GameTime + 1e-9;
    if (_drag.Active) {
        // The share of the drag that has passed: started at 2.0 with a duration of 0.5, it is 0.5
        // at time 2.25, half way. A duration of 0 counts as finished at once, which also avoids
        // dividing by it.
        double t = _drag.Duration > 0 ? (now - _drag.Start) / _drag.Duration : 1.0;
        if (t >= 1.0) {
            _drag.Active = false;
            // Moves to the exact end point before letting go, since the last frame rarely falls on
            // the end time. The drag plays as touch 0.
            TouchMove(0, _drag.To);
            TouchEnd(0, _drag.To);
        } else {
            TouchMove(0, _drag.From + (_drag.To - _drag.From) * static_cast<float>(t));
        }
    }
    // Runs all actions that are due, perhaps several in one frame, and stops at the first that is
    // not, so the script has to be in time order.
    while (_scriptNext < _script.size() && _script[_scriptNext].Time <= now) {
        RunAction(_script[_scriptNext++]);
    }
    // Taken last, so it covers the moves from all sources above. MovePointer adds to it later in
    // the frame.
    _pointerDelta = _pointer - _lastPointer;
}

void Input::Apply(const Raw& r) {
    switch (r.What) {
    case Raw::Move:
        PointerTo(r.Position);
        break;
    case Raw::Press:
        PointerTo(r.Position);
        Press(r.Id == 1 ? PointerButton::Secondary : PointerButton::Primary, r.Position);
        break;
    case Raw::Release:
        PointerTo(r.Position);
        Release(r.Id == 1 ? PointerButton::Secondary : PointerButton::Primary, r.Position);
        break;
    case Raw::TouchBegin:
        TouchBegin(r.Id, r.Position);
        break;
    case Raw::TouchMove:
        TouchMove(r.Id, r.Position);
        break;
    case Raw::TouchEnd:
        TouchEnd(r.Id, r.Position);
        break;
    case Raw::KeyPress:
        KeyPress(r.Key);
        break;
    case Raw::KeyRelease:
        KeyRelease(r.Key);
        break;
    case Raw::PadPress:
        PadPress(r.Key);
        break;
    case Raw::PadRelease:
        PadRelease(r.Key);
        break;
    case Raw::StickMove:
        SetStick(r.Position);
        break;
    case Raw::PadAdded:
        break;
    case Raw::PadRemoved:
        // A pad that goes away lets go of everything it held.
        for (const std::string& b : std::set<std::string>(_padHeld)) {
            // The loop walks a copy because PadRelease erases from _padHeld, which would break
            // iteration over the set itself. Going through PadRelease gives each button its up
            // mark.
            PadRelease(b);
        }
        SetStick(Vec2(0.0f));
        break;
    }
}

void Input::PointerTo(Vec2 position) {
    _pointer = position;
}

void Input::Press(PointerButton button, Vec2 position) {
    ButtonState& b = _buttons[Index(button)];
    _pointer = position;
    // A press of a button already held moves the pointer but gives no second down. A press and
    // release within one frame leave Down and Up set and Held false, so a quick click is not lost.
    if (!b.Held) {
        b.Held = true;
        b.Down = true;
    }
}

void Input::Release(PointerButton button, Vec2 position) {
    ButtonState& b = _buttons[Index(button)];
    _pointer = position;
    if (b.Held) {
        b.Held = false;
        b.Up = true;
    }
}

void Input::TouchBegin(int id, Vec2 position) {
    for (const Touch& t : _touches) {
        // A second begin for a touch still in progress is ignored. An ended entry does not block
        // its id, so the same id can start again within the frame.
        if (t.Id == id && t.Phase != TouchPhase::Ended) {
            return;
        }
    }
    _touches.push_back(Touch{id, position, Vec2(0.0f), TouchPhase::Began});
    // The pointer follows one touch at a time. When that one ends, a finger already resting does
    // not take over; only the next new touch does.
    if (_primaryTouch < 0) {
        _primaryTouch = id;
        Press(PointerButton::Primary, position);
    }
}

void Input::TouchMove(int id, Vec2 position) {
    for (Touch& t : _touches) {
        if (t.Id != id || t.Phase == TouchPhase::Ended) {
            continue;
        }
        // Adds up the moves within a frame, so it must come before the position is replaced: from
        // x 100 to 110 and then 125 gives a delta of 25.
        t.Delta += position - t.Position;
        t.Position = position;
        // A touch that began this frame stays Began even if it moves, so readers do not miss its
        // start.
        if (t.Phase != TouchPhase::Began && glm::length(t.Delta) > 0.0f) {
            t.Phase = TouchPhase::Moved;
        }
        if (id == _primaryTouch) {
            PointerTo(position);
        }
        return;
    }
}

void Input::TouchEnd(int id, Vec2 position) {
    for (Touch& t : _touches) {
        if (t.Id != id || t.Phase == TouchPhase::Ended) {
            continue;
        }
        t.Delta += position - t.Position;
        t.Position = position;
        // The entry stays in the list for readers of this frame; the next OnInput removes it.
        t.Phase = TouchPhase::Ended;
        if (id == _primaryTouch) {
            _primaryTouch = -1;
            Release(PointerButton::Primary, position);
        }
        return;
    }
}

void Input::KeyPress(const std::string& name) {
    std::string key = Lower(name);
    // insert reports whether the key was new, so repeats sent while a key is held down give no
    // further down marks.
    if (_keysHeld.insert(key).second) {
        _keysDown.insert(key);
    }
}

void Input::KeyRelease(const std::string& name) {
    std::string key = Lower(name);
    // A release without a recorded press is ignored, so each up mark has a press before it.
    if (_keysHeld.erase(key) > 0) {
        _keysUp.insert(key);
    }
}

void Input::PadPress(const std::string& name) {
    std::string button = Lower(name);
    if (_padHeld.insert(button).second) {
        _padDown.insert(button);
    }
}

void Input::PadRelease(const std::string& name) {
    std::string button = Lower(name);
    if (_padHeld.erase(button) > 0) {
        _padUp.insert(button);
    }
}

void Input::SetStick(Vec2 stick) {
    // A resting stick is rarely at exactly 0: small deflections are taken out, and the rest
    // rescaled so the stick still reaches 1.
    constexpr float deadZone = 0.2f;
    auto axis = [](float v) {
        // The clamp comes first, so an input of 1.5 still gives 1. After the dead zone 0.2 becomes
        // 0, 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and -1 stays -1. Each axis is treated on its
        // own.
        v = std::clamp(v, -1.0f, 1.0f);
        float a = std::fabs(v);
        return a <= deadZone ? 0.0f : std::copysign((a - deadZone) / (1.0f - deadZone), v);
    };
    _stick = Vec2(axis(stick.x), axis(stick.y));
}

} // namespace pw
