/*
 * Turns the text of an input script into a list of timed actions and a list of the names they use.
 * Parse refuses a text over the size bounds, then takes one line at a time: the comment is cut,
 * the words are split, the time is read, the action is looked up in kShapes, and its name or
 * numbers are checked. A line that fails a check is logged and dropped while the rest go on. The
 * working list is sorted by time and moved to the caller at the end, so a false result can still
 * come with usable actions.
 */
#include "platform/input/InputScript.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

namespace pw {

namespace {

std::string LowerWord(std::string word) {
    for (char& c : word) {
        // tolower is undefined for negative values, so a char above 127 must go through unsigned
        // char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return word;
}

// The result is a view into s, not a copy, so it lives only as long as the text behind it. A blank
// string returns early, because npos must not reach the length sum below.
std::string_view TrimLine(std::string_view s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) {
        return {};
    }
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// A whole word as a finite number; strtod alone also takes "nan" and "inf".
bool FiniteNumber(const std::string& word, double& value) {
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // The first test refuses an empty word, the second one with a tail such as "1.5s", the third
    // an overflow such as "1e999", which strtod returns as infinity. value is written even when
    // the result is false.
    return end != word.c_str() && *end == '\0' && std::isfinite(value);
}

// A screenshot lands in the screenshots folder: a plain file name, never a path out of it.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

struct Shape {
    const char* Word;
    ScriptKind Kind;
    // Also the exact count of numbers a line must give. It may not exceed the 5 slots of
    // ScriptAction::Numbers, which Parse fills by this count.
    int Numbers; // -1: one name instead
};

// Words stand here in lower case because Parse lowers the script's word before comparing; an entry
// with a capital would never match.
const Shape kShapes[] = {{"down", ScriptKind::Down, 2},
                         {"move", ScriptKind::Move, 2},
                         {"up", ScriptKind::Up, 2},
                         {"tap", ScriptKind::Tap, 2},
                         {"drag", ScriptKind::Drag, 5},
                         {"touches", ScriptKind::Touches, 3},
                         {"key", ScriptKind::Key, -1},
                         {"keydown", ScriptKind::KeyDown, -1},
                         {"keyup", ScriptKind::KeyUp, -1},
                         {"pad", ScriptKind::Pad, -1},
                         {"paddown", ScriptKind::PadDown, -1},
                         {"padup", ScriptKind::PadUp, -1},
                         {"stick", ScriptKind::Stick, 2},
                         {"screenshot", ScriptKind::Screenshot, -1},
                         {"quit", ScriptKind::Quit, 0}};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The words of a line, split at white space.
void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) {
            ++i;
        }
        // White space at the end of a line leaves start at the end too, and no empty word may be
        // added for it.
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
}

// SDL's game controller button names.
bool PadButtonName(const std::string& name) {
    static const char* const names[] = {"a",
                                        "b",
                                        "x",
                                        "y",
                                        "back",
                                        "guide",
                                        "start",
                                        "leftstick",
                                        "rightstick",
                                        "leftshoulder",
                                        "rightshoulder",
                                        "dpup",
                                        "dpdown",
                                        "dpleft",
                                        "dpright"};
    std::string lower = LowerWord(name);
    return std::ranges::any_of(names, [&](const char* n) { return lower == n; });
}

// Key names may hold spaces ("Left Shift", "Keypad Enter"): the rest of the line is the name.
bool TakesSpacedName(ScriptKind kind) {
    return kind == ScriptKind::Key || kind == ScriptKind::KeyDown || kind == ScriptKind::KeyUp;
}

bool IsPadKind(ScriptKind kind) {
    return kind == ScriptKind::Pad || kind == ScriptKind::PadDown || kind == ScriptKind::PadUp;
}

} // namespace

bool InputScript::Parse(const std::string& text, const std::string& name, std::vector<ScriptAction>& out,
                        std::vector<std::string>& names) {
    // Both lists are emptied before the first check, so a refused text leaves nothing of an
    // earlier parse behind.
    out.clear();
    names.clear();
    // Refused before anything is parsed: the bound keeps a run's memory within reach.
    if (text.size() > MaxBytes) {
        Log::Error(name + ": the input script is " + std::to_string(text.size()) +
                   " bytes; a script is at most " + std::to_string(MaxBytes) + " bytes and " +
                   std::to_string(MaxLines) + " lines");
        return false;
    }
    // A last line without a newline counts as well: "a\nb" and "a\nb\n" both give 2.
    const std::size_t lineCount =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + (text.ends_with('\n') ? 0 : 1);
    if (lineCount > MaxLines) {
        Log::Error(name + ": the input script has " + std::to_string(lineCount) +
                   " lines; a script is at most " + std::to_string(MaxLines) + " lines and " +
                   std::to_string(MaxBytes) + " bytes");
        return false;
    }
    std::vector<ScriptAction> actions;
    // At most one action a line: reserved once, the list is never copied as it grows.
    actions.reserve(lineCount);
    std::unordered_map<std::string, std::uint32_t> nameIndex;
    // Gives each distinct spelling one index, the position it takes in names. "Space", "A",
    // "Space" yield 0, 1, 0; "space" would be a further entry, since the case counts.
    auto intern = [&](const std::string& word) {
        auto [it, added] = nameIndex.try_emplace(word, static_cast<std::uint32_t>(names.size()));
        if (added) {
            names.push_back(word);
        }
        return it->second;
    };
    bool ok = true;
    std::vector<std::string_view> words;
    std::uint32_t number = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + at, end - at);
        // Without a final newline this steps one past the size, which the loop's "less than" test
        // takes as the end.
        at = end + 1;
        ++number;
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        // With no '#', find gives npos and substr keeps the whole line. A '#' starts a comment
        // even inside a name: "shot#1" becomes "shot".
        std::string_view body = TrimLine(line.substr(0, line.find('#')));
        if (body.empty()) {
            continue;
        }
        // Only logs and clears ok; each caller has to follow it with continue, or the bad line
        // would still be added.
        auto fail = [&](const std::string& why) {
            Log::Error(name + ":" + std::to_string(number) + ": " + why + ": " + std::string(body));
            ok = false;
        };
        SplitWords(body, words);
        ScriptAction a;
        a.Line = number;
        // A body can be non-empty and yet have no words: TrimLine keeps a vertical tab or form
        // feed, which SplitWords treats as white space.
        std::string time = words.empty() ? std::string() : std::string(words[0]);
        std::string kind = words.size() < 2 ? std::string() : LowerWord(std::string(words[1]));
        if (!FiniteNumber(time, a.Time) || a.Time < 0.0) {
            fail("expected a time in seconds first");
            continue;
        }
        const Shape* shape = nullptr;
        for (const Shape& s : kShapes) {
            if (kind == s.Word) {
                shape = &s;
            }
        }
        // A line with a time alone has an empty kind and stops here, so the subtraction of 2 below
        // cannot wrap around.
        if (shape == nullptr) {
            fail("unknown action '" + kind + "'");
            continue;
        }
        a.Kind = shape->Kind;
        const std::size_t args = words.size() - 2;
        if (shape->Numbers < 0) {
            std::string given;
            // "1 key Left   Shift" gives "Left Shift", joined with single spaces. "1 pad a b"
            // leaves given empty and is reported, because a button is one word.
            if (args >= 1 && (args == 1 || TakesSpacedName(a.Kind))) {
                given = std::string(words[2]);
                for (std::size_t i = 3; i < words.size(); ++i) {
                    given += " " + std::string(words[i]);
                }
            }
            if (given.empty()) {
                fail("'" + kind + "' takes one name");
                continue;
            }
            if (IsPadKind(a.Kind) && !PadButtonName(given)) {
                fail("unknown gamepad button '" + given + "'");
                continue;
            }
            if (a.Kind == ScriptKind::Screenshot && !PlainFileName(given)) {
                fail("a screenshot name is a file name without folders");
                continue;
            }
            // Interned after the checks, so a refused line adds no name to the list.
            a.Name = intern(given);
        } else {
            if (static_cast<int>(args) != shape->Numbers) {
                fail("'" + kind + "' takes " + std::to_string(shape->Numbers) + " numbers");
                continue;
            }
            bool numbersOk = true;
            for (std::size_t i = 0; i < args; ++i) {
                double v = 0.0;
                // Once a word fails, && skips the parsing of the others and numbersOk stays false,
                // so the line gets one message.
                numbersOk = numbersOk && FiniteNumber(std::string(words[i + 2]), v) && std::fabs(v) <= 1e9;
                a.Numbers[i] = static_cast<float>(v);
            }
            // A drag's fifth number is its length in seconds: zero is allowed, a negative one is
            // not.
            if (!numbersOk || (a.Kind == ScriptKind::Drag && a.Numbers[4] < 0.0f)) {
                fail("bad number");
                continue;
            }
            if (a.Kind == ScriptKind::Stick &&
                (std::fabs(a.Numbers[0]) > 1.0f || std::fabs(a.Numbers[1]) > 1.0f)) {
                fail("'stick' takes two axes from -1 to 1");
                continue;
            }
            // Fractions pass within the range: 2.7 is accepted here and cut to 2 touches when the
            // action runs, while 10.5 is refused.
            if (a.Kind == ScriptKind::Touches &&
                (a.Numbers[0] < 1.0f || a.Numbers[0] > static_cast<float>(MaxTouches))) {
                fail("'touches' takes 1 to " + std::to_string(MaxTouches) + " touches");
                continue;
            }
        }
        actions.push_back(a);
    }
    auto earlier = [](const ScriptAction& x, const ScriptAction& y) { return x.Time < y.Time; };
    // Scripts are mostly written in time order; sorting would take a copy of the list.
    if (!std::is_sorted(actions.begin(), actions.end(), earlier)) {
        // Stable, so a "down" and an "up" written with the same time stay in the order of their
        // lines.
        std::stable_sort(actions.begin(), actions.end(), earlier);
    }
    // The reserve counted blank, comment and bad lines too; this asks for that surplus back.
    actions.shrink_to_fit();
    out = std::move(actions);
    return ok;
}

} // namespace pw
