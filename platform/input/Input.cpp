/*
 * Builds one frame's input state from queued raw events and script actions. OnInput clears the
 * previous frame's edges, then applies held-over releases, live events, the running drag and due
 * script actions, in that order. All of them pass through the same press, release, touch and key
 * helpers, which set an edge only on a real change of the held state. The query methods just read
 * what those helpers left.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"
#include "platform/input/PointerDispatcher.h"

#include <algorithm>
#include <cctype>

namespace pw {

namespace {
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The cast to unsigned char matters: std::tolower is undefined for negative values, which
        // a plain char can hold for non-ASCII bytes.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

Input::Input(World& world) : _world(world) {
    // Starts at the screen's centre, (640, 360) for the default 1280x720, with the last position
    // equal so that the first frame shows no false movement.
    _pointer = Vec2(static_cast<float>(_width) * 0.5f, static_cast<float>(_height) * 0.5f);
    _lastPointer = _pointer;
    // Pointer messages come with input: whoever makes one gets the other.
    world.Get<PointerDispatcher>();
}

Input::~Input() = default;

// KeyPress and KeyRelease store names in lower case, so lookups must lower theirs too.
bool Input::KeyDown(std::string_view name) const {
    return _keysDown.contains(Lower(name));
}
bool Input::KeyHeld(std::string_view name) const {
    return _keysHeld.contains(Lower(name));
}
bool Input::KeyUp(std::string_view name) const {
    return _keysUp.contains(Lower(name));
}

bool Input::NamedButtonDown(std::string_view name) const {
    if (Lower(name) == "mainaction") {
        return KeyDown("Space") || ButtonDown();
    }
    return false;
}

bool Input::NamedButtonHeld(std::string_view name) const {
    if (Lower(name) == "mainaction") {
        return KeyHeld("Space") || ButtonHeld();
    }
    return false;
}

bool Input::NamedButtonUp(std::string_view name) const {
    if (Lower(name) == "mainaction") {
        // The two sources are joined by "or": letting go of the button while Space stays down
        // reports this button as both up and held in one frame.
        return KeyUp("Space") || ButtonUp();
    }
    return false;
}

void Input::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Input: screen size must be positive, got " + std::to_string(width) + "x" +
                   std::to_string(height));
        return;
    }
    _width = width;
    _height = height;
}

void Input::OnInput() {
    for (ButtonState& b : _buttons) {
        b.Down = false;
        b.Up = false;
    }
    _keysDown.clear();
    _keysUp.clear();
    // Touches that ended last frame go before new events are applied; done later, this would drop
    // touches ending now before anyone saw them.
    std::erase_if(_touches, [](const Touch& t) { return t.Phase == TouchPhase::Ended; });
    for (Touch& t : _touches) {
        t.Phase = TouchPhase::Stationary;
        t.Delta = Vec2(0.0f);
    }
    _lastPointer = _pointer;

    // Taken out first because script actions further down refill _nextFrame for the following
    // frame. A tap begun in one frame thus ends in the next, and that release comes ahead of any
    // new press.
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

    // The small slack keeps an action from slipping a frame when summed frame times land just
    // below its time.
    double now = _world.GetTime().GameTime + 1e-9;
    if (_drag.Active) {
        // A drag from 2.0 lasting 0.5 is halfway at 2.25. A zero duration counts as finished,
        // which also avoids dividing by zero.
        double t = _drag.Duration > 0 ? (now - _drag.Start) / _drag.Duration : 1.0;
        if (t >= 1.0) {
            _drag.Active = false;
            TouchMove(0, _drag.To);
            TouchEnd(0, _drag.To);
        } else {
            TouchMove(0, _drag.From + (_drag.To - _drag.From) * static_cast<float>(t));
        }
    }
    // Relies on _script being sorted by time, since it stops at the first action not yet due.
    // Several due actions run in the same frame.
    while (_scriptNext < _script.size() && _script[_scriptNext].Time <= now) {
        RunAction(_script[_scriptNext++]);
    }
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
    }
}

void Input::PointerTo(Vec2 position) {
    _pointer = position;
}

void Input::Press(PointerButton button, Vec2 position) {
    ButtonState& b = _buttons[Index(button)];
    _pointer = position;
    // A press while already held gives no second Down.
    if (!b.Held) {
        b.Held = true;
        b.Down = true;
    }
}

void Input::Release(PointerButton button, Vec2 position) {
    ButtonState& b = _buttons[Index(button)];
    _pointer = position;
    // Press and release in one frame leave Down and Up both true and Held false, so a quick click
    // is still seen. A release without a press sets no Up.
    if (b.Held) {
        b.Held = false;
        b.Up = true;
    }
}

void Input::TouchBegin(int id, Vec2 position) {
    for (const Touch& t : _touches) {
        if (t.Id == id && t.Phase != TouchPhase::Ended) {
            return;
        }
    }
    _touches.push_back(Touch{id, position, Vec2(0.0f), TouchPhase::Began});
    // Only the first finger presses the button. When it lifts, a finger already down does not take
    // over; the next touch to begin does.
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
        // Deltas add up over the frame: moves of 3 and 4 pixels along one line give 7. A touch in
        // its first frame stays Began even if it moves.
        t.Delta += position - t.Position;
        t.Position = position;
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
    // insert reports whether the key was new, so repeated presses of a held key do not count as
    // down again.
    if (_keysHeld.insert(key).second) {
        _keysDown.insert(key);
    }
}

void Input::KeyRelease(const std::string& name) {
    std::string key = Lower(name);
    if (_keysHeld.erase(key) > 0) {
        _keysUp.insert(key);
    }
}

} // namespace pw
