#include "platform/input/InputScript.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace pw {

namespace {

std::string LowerWord(std::string word) {
    for (char& c : word) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return word;
}

std::string TrimLine(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) {
        return {};
    }
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// A whole word as a finite number; strtod alone also takes "nan" and "inf".
bool FiniteNumber(const std::string& word, double& value) {
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && std::isfinite(value);
}

// A screenshot lands in the screenshots folder: a plain file name, never a path out of it.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

struct Shape {
    const char* Kind;
    int Numbers; // -1: one name instead
};

const Shape kShapes[] = {{"down", 2},     {"move", 2},   {"up", 2},       {"tap", 2},         {"drag", 5},
                         {"touches", 3},  {"key", -1},   {"keydown", -1}, {"keyup", -1},      {"pad", -1},
                         {"paddown", -1}, {"padup", -1}, {"stick", 2},    {"screenshot", -1}, {"quit", 0}};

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
bool TakesSpacedName(const std::string& kind) {
    return kind == "key" || kind == "keydown" || kind == "keyup";
}

} // namespace

bool InputScript::Parse(const std::string& text, const std::string& name, std::vector<ScriptAction>& out) {
    std::vector<ScriptAction> actions;
    bool ok = true;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) {
            line.erase(0, 3);
        }
        std::string body = TrimLine(line.substr(0, line.find('#')));
        if (body.empty()) {
            continue;
        }
        auto fail = [&](const std::string& why) {
            Log::Error(name + ":" + std::to_string(number) + ": " + why + ": " + body);
            ok = false;
        };
        std::istringstream words(body);
        ScriptAction a;
        a.Line = number;
        std::string time;
        words >> time >> a.Kind;
        if (!FiniteNumber(time, a.Time) || a.Time < 0.0) {
            fail("expected a time in seconds first");
            continue;
        }
        a.Kind = LowerWord(a.Kind);
        const Shape* shape = nullptr;
        for (const Shape& s : kShapes) {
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
        if (TakesSpacedName(a.Kind) && args.size() > 1) {
            std::string joined = args[0];
            for (std::size_t i = 1; i < args.size(); ++i) {
                joined += " " + args[i];
            }
            args = {joined};
        }
        if (shape->Numbers < 0) {
            if (args.size() != 1) {
                fail("'" + a.Kind + "' takes one name");
                continue;
            }
            a.Name = args[0];
            if (a.Kind.rfind("pad", 0) == 0 && !PadButtonName(a.Name)) {
                fail("unknown gamepad button '" + a.Name + "'");
                continue;
            }
            if (a.Kind == "screenshot" && !PlainFileName(a.Name)) {
                fail("a screenshot name is a file name without folders");
                continue;
            }
        } else {
            if (static_cast<int>(args.size()) != shape->Numbers) {
                fail("'" + a.Kind + "' takes " + std::to_string(shape->Numbers) + " numbers");
                continue;
            }
            bool numbersOk = true;
            for (const std::string& w : args) {
                double v = 0.0;
                numbersOk = numbersOk && FiniteNumber(w, v) && std::fabs(v) <= 1e9;
                a.Numbers.push_back(static_cast<float>(v));
            }
            if (!numbersOk || (a.Kind == "drag" && a.Numbers[4] < 0.0f)) {
                fail("bad number");
                continue;
            }
            if (a.Kind == "stick" && (std::fabs(a.Numbers[0]) > 1.0f || std::fabs(a.Numbers[1]) > 1.0f)) {
                fail("'stick' takes two axes from -1 to 1");
                continue;
            }
            if (a.Kind == "touches" &&
                (a.Numbers[0] < 1.0f || a.Numbers[0] > static_cast<float>(MaxTouches))) {
                fail("'touches' takes 1 to " + std::to_string(MaxTouches) + " touches");
                continue;
            }
        }
        actions.push_back(std::move(a));
    }
    std::stable_sort(actions.begin(), actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.Time < y.Time; });
    out = std::move(actions);
    return ok;
}

} // namespace pw
