/*
 * Feeds input scripts into Input and plays their actions as pointer, touch, key, pad and stick
 * input. LoadScript reads a file and hands its text to LoadScriptText, which parses it and merges
 * the result into _script, kept in time order with _scriptNext marking the first action not yet
 * played. RunAction performs one action; what has to be let go later is queued in _nextFrame, and
 * a drag is left in _drag.
 */
#include "platform/core/Log.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace pw {

bool Input::LoadScript(const std::string& path) {
    // The size first: a file of gigabytes is refused before it is read into memory.
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    // When the size cannot be read, ec is set and size holds no real length, so the file is still
    // tried and read in chunks below.
    if (!ec && size > InputScript::MaxBytes) {
        Log::Error(path + ": the input script is " + std::to_string(size) + " bytes; a script is at most " +
                   std::to_string(InputScript::MaxBytes) + " bytes and " +
                   std::to_string(InputScript::MaxLines) + " lines");
        return false;
    }
    // Binary, so that the bytes read match the size taken above on platforms that translate line
    // ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Input: cannot read the input script " + path);
        return false;
    }
    // Read in one piece: the text is held once, not again in a growing stream.
    std::string text = ec ? std::string() : std::string(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the text to what arrived if the file has become shorter. The failed read then also ends
    // the loop below at once.
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A file that grew since its size was taken is read to its end all the same.
    for (char chunk[65536]; in.read(chunk, sizeof chunk) || in.gcount() > 0;) {
        // The last chunk is usually partial: the read fails but gcount is above zero. 70000 bytes
        // of unknown size come as 65536, then 4464, then nothing.
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > InputScript::MaxBytes) {
            break; // Parse refuses it with its size
        }
    }
    return LoadScriptText(text, path);
}

// A false result does not mean nothing was loaded: the good lines of a faulty text are queued all
// the same.
bool Input::LoadScriptText(const std::string& text, const std::string& name) {
    std::vector<ScriptAction> actions;
    std::vector<std::string> names;
    bool ok = InputScript::Parse(text, name, actions, names);
    // Actions already played stay played; the new ones join the rest, their names after the
    // names already held.
    _script.erase(_script.begin(), _script.begin() + static_cast<std::ptrdiff_t>(_scriptNext));
    // The played actions are gone from the front, so the index has to start over with them.
    _scriptNext = 0;
    // Taken before the new names are added: with 3 names held, a new action's index 0 becomes 3.
    // Names of played actions are kept, as removing them would shift the indexes still in use.
    const auto offset = static_cast<std::uint32_t>(_scriptNames.size());
    for (ScriptAction& a : actions) {
        a.Name += offset;
    }
    _scriptNames.insert(_scriptNames.end(), std::make_move_iterator(names.begin()),
                        std::make_move_iterator(names.end()));
    // Worked out before actions is moved from. With the last held action at 5.0, a list starting
    // at 5.0 is simply appended, one starting at 4.0 needs the sort.
    const bool appended = _script.empty() || actions.empty() || actions.front().Time >= _script.back().Time;
    if (_script.empty()) {
        _script = std::move(actions);
    } else {
        _script.insert(_script.end(), actions.begin(), actions.end());
    }
    if (!appended) {
        // Stable, so at equal times the actions held before come ahead of the new ones.
        std::stable_sort(_script.begin(), _script.end(),
                         [](const ScriptAction& x, const ScriptAction& y) { return x.Time < y.Time; });
    }
    return ok;
}

// The last action being played is not enough: a drag may still be under way and releases may still
// be queued.
bool Input::ScriptFinished() const {
    return _scriptNext >= _script.size() && !_drag.Active && _nextFrame.empty();
}

void Input::RunAction(const ScriptAction& a) {
    // Reads the pair that starts at index i: a drag goes from at(0) to at(2), while touches use
    // at(1) because slot 0 holds their count.
    auto at = [&](int i) {
        return Vec2(a.Numbers[static_cast<std::size_t>(i)], a.Numbers[static_cast<std::size_t>(i) + 1]);
    };
    auto later = [&](Raw::Kind kind, int id, Vec2 p, std::string key = {}) {
        _nextFrame.push_back(Raw{kind, id, p, std::move(key)});
    };
    static const std::string none;
    const std::string& name = a.Name < _scriptNames.size() ? _scriptNames[a.Name] : none;
    switch (a.Kind) {
    case ScriptKind::Down:
        PointerTo(at(0));
        TouchBegin(0, at(0));
        break;
    case ScriptKind::Move:
        PointerTo(at(0));
        TouchMove(0, at(0));
        break;
    case ScriptKind::Up:
        // The touch is brought to the release point first, so it ends where the script says even
        // without a "move" before.
        TouchMove(0, at(0));
        TouchEnd(0, at(0));
        Release(PointerButton::Primary, at(0));
        break;
    case ScriptKind::Tap:
        PointerTo(at(0));
        TouchBegin(0, at(0));
        // The end is queued, not called here, so the touch does not begin and end within the same
        // call.
        later(Raw::TouchEnd, 0, at(0));
        break;
    case ScriptKind::Drag:
        PointerTo(at(0));
        TouchBegin(0, at(0));
        // Starts from the scripted time, not from the moment of the call. A drag still active is
        // replaced.
        _drag = Drag{true, a.Time, a.Numbers[4], at(0), at(2)};
        break;
    case ScriptKind::Touches: {
        // The touches get the ids 0 to count - 1 and share one point.
        int count = std::clamp(static_cast<int>(a.Numbers[0]), 1, InputScript::MaxTouches);
        for (int i = 0; i < count; ++i) {
            TouchBegin(i, at(1));
            later(Raw::TouchEnd, i, at(1));
        }
        break;
    }
    case ScriptKind::Key:
        KeyPress(name);
        later(Raw::KeyRelease, 0, Vec2(0.0f), name);
        break;
    case ScriptKind::KeyDown:
        KeyPress(name);
        break;
    case ScriptKind::KeyUp:
        KeyRelease(name);
        break;
    case ScriptKind::Pad:
        PadPress(name);
        later(Raw::PadRelease, 0, Vec2(0.0f), name);
        break;
    case ScriptKind::PadDown:
        PadPress(name);
        break;
    case ScriptKind::PadUp:
        PadRelease(name);
        break;
    case ScriptKind::Stick:
        SetStick(at(0));
        break;
    case ScriptKind::Screenshot:
        if (OnScreenshot) {
            OnScreenshot(name);
        }
        break;
    case ScriptKind::Quit:
        _world.Quit();
        break;
    }
}

} // namespace pw
