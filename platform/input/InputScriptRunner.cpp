#include "platform/core/Log.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace pw {

bool Input::LoadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Input: cannot read the input script " + path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadScriptText(text.str(), path);
}

bool Input::LoadScriptText(const std::string& text, const std::string& name) {
    std::vector<ScriptAction> actions;
    bool ok = InputScript::Parse(text, name, actions);
    // Actions already played stay played; the new ones join the rest.
    _script.erase(_script.begin(), _script.begin() + static_cast<std::ptrdiff_t>(_scriptNext));
    _scriptNext = 0;
    _script.insert(_script.end(), actions.begin(), actions.end());
    std::stable_sort(_script.begin(), _script.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.Time < y.Time; });
    return ok;
}

bool Input::ScriptFinished() const {
    return _scriptNext >= _script.size() && !_drag.Active && _nextFrame.empty();
}

void Input::RunAction(const ScriptAction& a) {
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
        int count = std::clamp(static_cast<int>(a.Numbers[0]), 1, InputScript::MaxTouches);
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
    } else if (a.Kind == "pad") {
        PadPress(a.Name);
        later(Raw::PadRelease, 0, Vec2(0.0f), a.Name);
    } else if (a.Kind == "paddown") {
        PadPress(a.Name);
    } else if (a.Kind == "padup") {
        PadRelease(a.Name);
    } else if (a.Kind == "stick") {
        SetStick(at(0));
    } else if (a.Kind == "screenshot") {
        if (OnScreenshot) {
            OnScreenshot(a.Name);
        }
    } else if (a.Kind == "quit") {
        _world.Quit();
    }
}

} // namespace pw
