#pragma once

#include <string>
#include <vector>

namespace pw {

// One timed action of an input script.
struct ScriptAction {
    double Time = 0.0;          // seconds of game time, finite and not negative
    std::string Kind;           // lower case: down, move, up, tap, drag, touches, key, keydown, keyup,
                                // pad, paddown, padup, stick, screenshot, quit
    std::vector<float> Numbers; // finite; positions in pixels from the top-left
    std::string Name;           // the key, the pad button, or the screenshot's file name (no folders)
    int Line = 0;
};

// The input script's text format: one action a line, "TIME ACTION ARGS", # comments, blank lines
// skipped, a UTF-8 byte-order mark allowed.
//   TIME down|move|up|tap X Y        TIME drag X0 Y0 X1 Y1 SECONDS     TIME touches N X Y (N 1..10)
//   TIME key|keydown|keyup NAME (the rest of the line: "Left Shift")
//   TIME pad|paddown|padup BUTTON    TIME stick X Y (left stick, -1..1, y down; held until the next)
//   TIME screenshot NAME              TIME quit
class InputScript {
public:
    // At most this many touches at once in "touches N".
    static constexpr int MaxTouches = 10;

    // The good lines of text, sorted by time (lines of one time keep their order). A bad line is
    // reported as "NAME:LINE: why: text" and skipped. False when a line was bad.
    static bool Parse(const std::string& text, const std::string& name, std::vector<ScriptAction>& out);
};

} // namespace pw
