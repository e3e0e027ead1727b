#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pw {

// What an input script's line does.
enum class ScriptKind : std::uint8_t {
    Down,
    Move,
    Up,
    Tap,
    Drag,
    Touches,
    Key,
    KeyDown,
    KeyUp,
    Pad,
    PadDown,
    PadUp,
    Stick,
    Screenshot,
    Quit,
};

// One timed action of an input script, in 40 bytes: a long script is held in memory whole.
struct ScriptAction {
    double Time = 0.0;              // seconds of game time, finite and not negative
    std::array<float, 5> Numbers{}; // finite; positions in pixels from the top-left
    std::uint32_t Name = 0;         // the key, the pad button or the screenshot's file name, as
                                    // an index into the script's names
    std::uint32_t Line = 0;
    ScriptKind Kind = ScriptKind::Quit;
};

// The input script's text format: one action a line, "TIME ACTION ARGS", # comments, blank lines
// skipped, a UTF-8 byte-order mark allowed.
//   TIME down|move|up|tap X Y        TIME drag X0 Y0 X1 Y1 SECONDS     TIME touches N X Y (N 1..10)
//   TIME key|keydown|keyup NAME (the rest of the line: "Left Shift")
//   TIME pad|paddown|padup BUTTON    TIME stick X Y (left stick, -1..1, y down; held until the next)
//   TIME screenshot NAME              TIME quit
// A script holds at most MaxLines lines and MaxBytes bytes; a longer one is refused whole.
class InputScript {
public:
    // At most this many touches at once in "touches N".
    static constexpr int MaxTouches = 10;
    // The longest script read, in lines (blank and comment lines count) and in bytes.
    static constexpr std::size_t MaxLines = 1000000;
    static constexpr std::size_t MaxBytes = 32 * 1024 * 1024;

    // The good lines of text, sorted by time (lines of one time keep their order), with the names
    // they use (each once; an action's Name indexes names). A bad line is reported as
    // "NAME:LINE: why: text" and skipped. A text over the bounds is reported and nothing is
    // parsed. False when a line was bad or the text too long.
    static bool Parse(const std::string& text, const std::string& name, std::vector<ScriptAction>& out,
                      std::vector<std::string>& names);
};

} // namespace pw
