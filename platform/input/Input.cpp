#include "platform/input/Input.h"

#include "platform/core/Log.h"
#include "platform/input/PointerDispatcher.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace pw {

namespace {
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) {
        return {};
    }
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}
} // namespace

struct Input::Raw {
    enum Kind { Move, Press, Release, TouchBegin, TouchMove, TouchEnd, KeyPress, KeyRelease } What = Move;
    int Id = 0; // button index or touch id
    Vec2 Position{0.0f};
    std::string Key;
};

Input::Input(World& world) : _world(world) {
    _pointer = Vec2(static_cast<float>(_width) * 0.5f, static_cast<float>(_height) * 0.5f);
    _lastPointer = _pointer;
    // Pointer messages come with input: whoever makes one gets the other.
    world.Get<PointerDispatcher>();
}

Input::~Input() = default;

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

std::vector<Resolution> Input::Resolutions() const {
    std::vector<Resolution> out;
    if (_window != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        int display = SDL_GetWindowDisplayIndex(_window);
        int count = SDL_GetNumDisplayModes(display < 0 ? 0 : display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(display < 0 ? 0 : display, i, &mode) == 0) {
                out.push_back({mode.w, mode.h, mode.refresh_rate});
            }
        }
    }
    if (out.empty()) {
        out = {{800, 600, 60},  {1024, 768, 60},  {1280, 720, 60},  {1366, 768, 60},
               {1600, 900, 60}, {1920, 1080, 60}, {1920, 1080, 144}};
    }
    std::stable_sort(out.begin(), out.end(), [](const Resolution& a, const Resolution& b) {
        if (a.Width != b.Width) {
            return a.Width < b.Width;
        }
        if (a.Height != b.Height) {
            return a.Height < b.Height;
        }
        return a.RefreshRate < b.RefreshRate;
    });
    return out;
}

void Input::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) {
        Log::Error("Input: resolution must be positive, got " + std::to_string(width) + "x" +
                   std::to_string(height));
        return;
    }
    if (_window != nullptr) {
        SDL_SetWindowFullscreen(_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        SDL_SetWindowSize(_window, width, height);
    }
    _width = width;
    _height = height;
    _fullScreen = fullScreen;
}

void Input::FeedSdlEvent(const SDL_Event& event) {
    Raw raw;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return; // touches drive the pointer themselves
        }
        raw.What = Raw::Move;
        raw.Position = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID ||
            (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)) {
            return;
        }
        raw.What = event.type == SDL_MOUSEBUTTONDOWN ? Raw::Press : Raw::Release;
        raw.Id = event.button.button == SDL_BUTTON_RIGHT ? 1 : 0;
        raw.Position = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        raw.What = event.type == SDL_FINGERDOWN ? Raw::TouchBegin
                   : event.type == SDL_FINGERUP ? Raw::TouchEnd
                                                : Raw::TouchMove;
        raw.Id = static_cast<int>(event.tfinger.fingerId);
        raw.Position = {event.tfinger.x * static_cast<float>(_width),
                        event.tfinger.y * static_cast<float>(_height)};
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.repeat != 0) {
            return;
        }
        raw.What = event.type == SDL_KEYDOWN ? Raw::KeyPress : Raw::KeyRelease;
        raw.Key = SDL_GetKeyName(event.key.keysym.sym);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SetScreenSize(event.window.data1, event.window.data2);
        }
        return;
    default:
        return;
    }
    _pending.push_back(std::move(raw));
}

void Input::OnInput() {
    for (ButtonState& b : _buttons) {
        b.Down = false;
        b.Up = false;
    }
    _keysDown.clear();
    _keysUp.clear();
    std::erase_if(_touches, [](const Touch& t) { return t.Phase == TouchPhase::Ended; });
    for (Touch& t : _touches) {
        t.Phase = TouchPhase::Stationary;
        t.Delta = Vec2(0.0f);
    }
    _lastPointer = _pointer;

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

    double now = _world.GetTime().GameTime + 1e-9;
    if (_drag.Active) {
        double t = _drag.Duration > 0 ? (now - _drag.Start) / _drag.Duration : 1.0;
        if (t >= 1.0) {
            _drag.Active = false;
            TouchMove(0, _drag.To);
            TouchEnd(0, _drag.To);
        } else {
            TouchMove(0, _drag.From + (_drag.To - _drag.From) * static_cast<float>(t));
        }
    }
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
        if (t.Id == id && t.Phase != TouchPhase::Ended) {
            return;
        }
    }
    _touches.push_back(Touch{id, position, Vec2(0.0f), TouchPhase::Began});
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

// ---- The script.

bool Input::LoadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("Input: cannot read the input script " + path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadScriptText(text.str(), path);
}

bool Input::LoadScriptText(const std::string& text, const std::string& name) {
    struct Shape {
        const char* Kind;
        int Numbers; // -1: one name instead
    };
    static const Shape shapes[] = {{"down", 2},   {"move", 2},        {"up", 2},   {"tap", 2},
                                   {"drag", 5},   {"touches", 3},     {"key", -1}, {"keydown", -1},
                                   {"keyup", -1}, {"screenshot", -1}, {"quit", 0}};
    std::vector<Action> actions;
    bool ok = true;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string body = Trim(line.substr(0, line.find('#')));
        if (body.empty()) {
            continue;
        }
        auto fail = [&](const std::string& why) {
            Log::Error(name + ":" + std::to_string(number) + ": " + why + ": " + body);
            ok = false;
        };
        std::istringstream words(body);
        Action a;
        a.Line = number;
        std::string time;
        words >> time >> a.Kind;
        char* end = nullptr;
        a.Time = std::strtod(time.c_str(), &end);
        if (end == time.c_str() || *end != '\0' || a.Time < 0.0) {
            fail("expected a time in seconds first");
            continue;
        }
        a.Kind = Lower(a.Kind);
        const Shape* shape = nullptr;
        for (const Shape& s : shapes) {
            if (a.Kind == s.Kind) {
                shape = &s;
            }
        }
        if (shape == nullptr) {
            fail("unknown action '" + a.Kind + "'");
            continue;
        }
        std::vector<std::string> args;
        for (std::string w; words >> w;) {
            args.push_back(w);
        }
        if (shape->Numbers < 0) {
            if (args.size() != 1) {
                fail("'" + a.Kind + "' takes one name");
                continue;
            }
            a.Name = args[0];
        } else {
            if (static_cast<int>(args.size()) != shape->Numbers) {
                fail("'" + a.Kind + "' takes " + std::to_string(shape->Numbers) + " numbers");
                continue;
            }
            bool numbersOk = true;
            for (const std::string& w : args) {
                char* e = nullptr;
                float v = std::strtof(w.c_str(), &e);
                numbersOk = numbersOk && e != w.c_str() && *e == '\0';
                a.Numbers.push_back(v);
            }
            if (!numbersOk || (a.Kind == "touches" && a.Numbers[0] < 1.0f) ||
                (a.Kind == "drag" && a.Numbers[4] < 0.0f)) {
                fail("bad number");
                continue;
            }
        }
        actions.push_back(std::move(a));
    }
    std::stable_sort(actions.begin(), actions.end(),
                     [](const Action& x, const Action& y) { return x.Time < y.Time; });
    // Actions already played stay played; the new ones join the rest.
    _script.erase(_script.begin(), _script.begin() + static_cast<std::ptrdiff_t>(_scriptNext));
    _scriptNext = 0;
    _script.insert(_script.end(), actions.begin(), actions.end());
    std::stable_sort(_script.begin(), _script.end(),
                     [](const Action& x, const Action& y) { return x.Time < y.Time; });
    return ok;
}

bool Input::ScriptFinished() const {
    return _scriptNext >= _script.size() && !_drag.Active && _nextFrame.empty();
}

void Input::RunAction(const Action& a) {
    auto at = [&](int i) {
        return Vec2(a.Numbers[static_cast<std::size_t>(i)], a.Numbers[static_cast<std::size_t>(i) + 1]);
    };
    auto later = [&](Raw::Kind kind, int id, Vec2 p, std::string key = {}) {
        _nextFrame.push_back(Raw{kind, id, p, std::move(key)});
    };
    if (a.Kind == "down") {
        PointerTo(at(0));
        TouchBegin(0, at(0));
    } else if (a.Kind == "move") {
        PointerTo(at(0));
        TouchMove(0, at(0));
    } else if (a.Kind == "up") {
        TouchMove(0, at(0));
        TouchEnd(0, at(0));
        Release(PointerButton::Primary, at(0));
    } else if (a.Kind == "tap") {
        PointerTo(at(0));
        TouchBegin(0, at(0));
        later(Raw::TouchEnd, 0, at(0));
    } else if (a.Kind == "drag") {
        PointerTo(at(0));
        TouchBegin(0, at(0));
        _drag = Drag{true, a.Time, a.Numbers[4], at(0), at(2)};
    } else if (a.Kind == "touches") {
        int count = static_cast<int>(a.Numbers[0]);
        for (int i = 0; i < count; ++i) {
            TouchBegin(i, at(1));
            later(Raw::TouchEnd, i, at(1));
        }
    } else if (a.Kind == "key") {
        KeyPress(a.Name);
        later(Raw::KeyRelease, 0, Vec2(0.0f), a.Name);
    } else if (a.Kind == "keydown") {
        KeyPress(a.Name);
    } else if (a.Kind == "keyup") {
        KeyRelease(a.Name);
    } else if (a.Kind == "screenshot") {
        if (OnScreenshot) {
            OnScreenshot(a.Name);
        }
    } else if (a.Kind == "quit") {
        _world.Quit();
    }
}

} // namespace pw
