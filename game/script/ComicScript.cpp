/*
 * Translates the indented text script of a comic chapter into a JSON scene, a list of translated
 * terms and a table of source positions. Compiler::Run nests the lines by indent, gives each
 * top-level line to Statement, and calls Assemble once at the end. The statement methods leave
 * finished objects and records in member lists, which Assemble joins with panels, strip, story
 * machine and screen. Problems are collected while reading goes on, and a single one empties the
 * scene. Cast, sounds and bubbles must be written before the lines that use them, while strip
 * panels and state targets are looked up in Assemble.
 */
#include "game/script/ComicScript.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace pw::game {

namespace {

constexpr const char* Ink = "#2b2118";
// Panels stand this far apart along x, in world units.
// (A list of one value is written Value::array({v}): "{v}" alone copies v with some compilers.)
constexpr double PanelSpacing = 18.0;

// One source line that is neither blank nor a comment. Number counts from 1, Indent is the number
// of leading blanks, and Text is trimmed, so a position p in Text is column Indent + p + 1 of the
// source. Body holds the deeper lines that follow it and is filled by Nest.
struct Line {
    int Number = 0;
    int Indent = 0;
    std::string Text;
    std::vector<Line> Body;
};

std::string Trim(const std::string& text) {
    std::size_t a = text.find_first_not_of(" \t");
    // Without this return, text made of blanks alone would reach substr with npos, which throws.
    if (a == std::string::npos) {
        return {};
    }
    // The carriage return that std::getline leaves on lines with Windows line ends is cut off here
    // with the other trailing blanks.
    std::size_t b = text.find_last_not_of(" \t\r");
    return text.substr(a, b - a + 1);
}

// The word has to end at a space, a colon or the end of the text: "panel room" and "panel:" start
// with the word "panel", "panels" does not. The word may itself contain spaces, as "ui in" and "at
// step" do.
bool StartsWithWord(const std::string& text, const std::string& word) {
    return text.size() >= word.size() && text.compare(0, word.size(), word) == 0 &&
           (text.size() == word.size() || text[word.size()] == ' ' || text[word.size()] == ':');
}

// The edit distance of two names, for "did you mean".
std::size_t Distance(const std::string& a, const std::string& b) {
    // One row of the edit-distance table is kept and overwritten for each letter of a. At the
    // start row[j] is the cost of building the first j letters of b from nothing, which is j.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            // The cheapest of dropping a letter, adding one, or replacing one. diagonal is the
            // value up and to the left, saved before it was overwritten. Letters that differ only
            // in case cost nothing, so "Sprite" and "sprite" have distance 0, while "panle" and
            // "panel" have distance 2.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

std::string Nearest(const std::string& name, const std::vector<std::string>& known) {
    std::string best;
    // The limit grows with the name: five letters allow two edits, twelve allow 12 / 3 = 4. The 1
    // is added because the comparison below is strict. On a tie the name that comes first in known
    // wins.
    std::size_t bestDistance = std::max<std::size_t>(2, name.size() / 3) + 1;
    for (const std::string& k : known) {
        std::size_t d = Distance(name, k);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    // The text begins with a space, so callers append it straight to a message; with no near name
    // it is empty and the message stays as it is.
    return best.empty() ? std::string() : " (did you mean \"" + best + "\"?)";
}

// Splits text at top-level separators: not inside quotes, brackets or braces.
std::vector<std::string> SplitTopLevel(const std::string& text, char separator) {
    // The text "a, [1, 2], b" split at commas gives three parts, since the comma in the brackets
    // lies at depth 1. Quotes and brackets stay in the parts, so that ParseValue can still read
    // them as JSON. Round brackets do not count as nesting.
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            current += c;
            // The character after a backslash is copied unseen, so an escaped quote does not end
            // the quoted stretch.
            if (c == '\\' && i + 1 < text.size()) {
                current += text[++i];
            } else if (c == '"') {
                quoted = false;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == separator && depth == 0) {
            parts.push_back(Trim(current));
            current.clear();
            continue;
        }
        current += c;
    }
    // A trailing separator yields a last empty part ("a," gives "a" and ""), while blank text
    // gives no parts at all. Callers therefore test both for an empty list and for empty parts.
    if (!Trim(current).empty() || !parts.empty()) {
        parts.push_back(Trim(current));
    }
    return parts;
}

// Splits at spaces outside quotes, brackets and braces.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    // Several spaces in a row produce empty parts, which are dropped; a quoted text or a list such
    // as [1.4, 1.4] stays one word.
    for (const std::string& w : SplitTopLevel(text, ' ')) {
        if (!w.empty()) {
            words.push_back(w);
        }
    }
    return words;
}

// Mostly a guess from the first character: "3cups" counts as JSON and is then rejected by the
// parser, while "true", "false" and "null" must match as whole words. Text that fails this test is
// taken by ParseValue as a plain string.
bool LooksLikeJson(const std::string& word) {
    if (word.empty()) {
        return false;
    }
    char c = word[0];
    return c == '[' || c == '{' || c == '"' || c == '-' || std::isdigit(static_cast<unsigned char>(c)) ||
           word == "true" || word == "false" || word == "null";
}

// Compiles one script and is then spent, because Run moves the result out. Its members gather what
// the statements have produced so far, so a method may rely on what stood earlier in the text but
// not on what follows.
class Compiler {
public:
    Compiler(std::string name, std::string file, std::string contentDir)
        : _name(std::move(name)), _file(std::move(file)), _contentDir(std::move(contentDir)) {}

    ComicScriptResult Run(const std::string& text) {
        std::vector<Line> top = ReadLines(text);
        for (const Line& line : top) {
            Statement(line);
        }
        // Assemble reports problems too, such as unknown strip panels and state targets, so the
        // list is moved into the result after it and not before.
        Assemble();
        _result.Problems = std::move(_problems);
        if (!_result.Problems.empty()) {
            // Only the scene is emptied. The terms that were read stay in the result, which lets
            // the term tables load from a chapter whose scene does not compile.
            _result.Scene = Value();
        }
        return std::move(_result);
    }

private:
    // ---- lines and problems

    void Problem(const Line& line, const std::string& message, int column = 0) {
        // A column of 0 means "no closer place known" and falls back to the first character of the
        // line. Columns count from 1.
        _problems.push_back({line.Number, (column > 0 ? column : line.Indent + 1), message});
    }

    std::vector<Line> ReadLines(const std::string& text) {
        std::vector<Line> flat;
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        while (std::getline(in, raw)) {
            // Counted before blank lines and comments are skipped, so the numbers match the source
            // text.
            ++number;
            std::string body = Trim(raw);
            // A comment needs a space after its "#", or nothing at all. A line that begins with
            // "#cup" is kept, because "#" also introduces object ids.
            if (body.empty() || body == "#" || body.starts_with("# ")) {
                continue;
            }
            Line line;
            line.Number = number;
            line.Text = body;
            line.Indent = static_cast<int>(raw.find_first_not_of(" \t"));
            // Without a tab find returns npos, which is larger than any indent, so the test fails
            // as wanted. A tab after the first visible character is no problem. The line is still
            // kept, and later mistakes are reported as well.
            if (raw.find('\t') < static_cast<std::size_t>(line.Indent)) {
                Problem(line, "indent with spaces, not tabs");
            }
            flat.push_back(std::move(line));
        }
        std::size_t at = 0;
        return Nest(flat, at, 0);
    }

    // The lines at one indent (the first line's), each with the deeper lines after it as its body.
    std::vector<Line> Nest(std::vector<Line>& flat, std::size_t& at, int indent) {
        // The index at is shared by all levels of the recursion, so each level goes on where the
        // deeper one stopped. Indents 0, 2, 2, 4, 0 give two top lines: the first has two body
        // lines, and the second of those owns the line at 4. After indents 0 and 4, a line at 2
        // ends the body, since 2 < 4, and is then taken by the outer level as a line of its own.
        std::vector<Line> out;
        while (at < flat.size() && flat[at].Indent >= indent) {
            // The line is moved out of flat, so entries before at are empty shells; only entries
            // from at onwards are read again.
            Line line = std::move(flat[at++]);
            if (at < flat.size() && flat[at].Indent > line.Indent) {
                line.Body = Nest(flat, at, flat[at].Indent);
            }
            out.push_back(std::move(line));
        }
        return out;
    }

    // "KEYWORD rest" or "KEYWORD: rest": the rest.
    static std::string After(const std::string& text, const std::string& keyword) {
        // Cuts by length without looking at what it cuts, so callers first make sure that the text
        // starts with the keyword. One colon after the keyword is dropped; later colons belong to
        // the rest.
        std::string rest = text.substr(keyword.size());
        rest = Trim(rest);
        if (!rest.empty() && rest[0] == ':') {
            rest = Trim(rest.substr(1));
        }
        return rest;
    }

    bool Number(const Line& line, const std::string& word, double& out) {
        char* end = nullptr;
        out = std::strtod(word.c_str(), &end);
        // The whole word has to be used up, so "12px" is a problem although strtod reads 12 from
        // it. out then still holds 12. Several callers ignore the returned false and carry on with
        // that value, which does no harm because the reported problem empties the scene.
        if (word.empty() || *end != '\0') {
            Problem(line, "\"" + word + "\" is not a number");
            return false;
        }
        return true;
    }

    static Value NumberValue(double d) {
        // Whole numbers are written as integers, so 4 appears in the scene as 4 and not 4.0, while
        // 2.5 stays a floating-point value. The size test must come first: it keeps the conversion
        // to long long within range, and it also fails for NaN.
        if (std::abs(d) < 1e15 && d == static_cast<double>(static_cast<long long>(d))) {
            return Value(static_cast<long long>(d));
        }
        return Value(d);
    }

    // ---- values

    Value ParseValue(const Line& line, const std::string& text) {
        std::vector<std::string> words = Words(text);
        // So "#cup BoxCollider2D" names a component of the object cup. With a second word that
        // looks like JSON, as in "#sfx 3", the text goes on to the tests below and ends as a plain
        // string.
        if (words.size() == 2 && words[0].starts_with("#") && !LooksLikeJson(words[1])) {
            // "#id Type": a component of an object of this scene.
            return Value{{"object", words[0]}, {"type", words[1]}};
        }
        if (LooksLikeJson(text)) {
            // Exceptions are switched off in this call; a syntax error comes back as a discarded
            // value and is turned into a problem at this line.
            Value v = Value::parse(text, nullptr, false);
            if (v.is_discarded()) {
                Problem(line, "\"" + text +
                                  "\" is not a value (a number, a word, \"text\", [a list] or {a record})");
                return Value();
            }
            return v;
        }
        // Anything else is text without quotes, spaces included, so authors can write names and
        // references bare.
        return Value(text);
    }

    // "call TARGET Type.Method ARGS...": one entry of an event list (TARGET "-" for none).
    Value ParseCall(const Line& line, const std::string& text, bool asAction) {
        std::vector<std::string> words = Words(text);
        if (words.size() < 2) {
            Problem(line, "call takes a target and Type.Method, e.g. call #sfx SceneSFX.SendSFX sfx_pop");
            return Value();
        }
        // The first dot separates type and method. "call #sfx SceneSFX.SendSFX sfx_pop" gives the
        // target "#sfx", the type "SceneSFX", the method "SendSFX" and the one argument "sfx_pop".
        std::size_t dot = words[1].find('.');
        if (dot == std::string::npos) {
            Problem(line, "\"" + words[1] + "\" is not Type.Method");
            return Value();
        }
        Value args = Value::array();
        for (std::size_t i = 2; i < words.size(); ++i) {
            args.push_back(ParseValue(line, words[i]));
        }
        Value call;
        // The same call has two shapes. A state's action uses the keys Type, Method, Args and
        // Target under the type CallOperationAction; an entry in a component's event list uses
        // lower-case keys, and there "type" is the called type itself.
        if (asAction) {
            call = {{"type", "CallOperationAction"},
                    {"Type", words[1].substr(0, dot)},
                    {"Method", words[1].substr(dot + 1)},
                    {"Args", args}};
            if (words[0] != "-") {
                call["Target"] = words[0];
            }
        } else {
            call = {{"type", words[1].substr(0, dot)}, {"method", words[1].substr(dot + 1)}, {"args", args}};
            if (words[0] != "-") {
                call["target"] = words[0];
            }
        }
        return call;
    }

    // "Field value, Field value": into record.
    void Fields(const Line& line, const std::string& text, Value& record) {
        for (const std::string& part : SplitTopLevel(text, ',')) {
            if (part.empty()) {
                continue;
            }
            // The name ends at the first space and everything after it is the value, so a value
            // may hold spaces. In "Size [1.4, 1.4], Offset 2" the split at commas leaves the list
            // whole and yields two fields. A field given twice keeps its later value.
            std::size_t space = part.find(' ');
            if (space == std::string::npos) {
                Problem(line, "\"" + part + "\" needs a value: write \"" + part + " VALUE\"");
                continue;
            }
            record[part.substr(0, space)] = ParseValue(line, Trim(part.substr(space + 1)));
        }
    }

    // A field on a line of its own, under a component: "Field: value" or "Field: call ...";
    // a field given more than once with call collects the calls in a list.
    void FieldLine(const Line& line, Value& record) {
        // The first colon ends the field's name; later ones are part of the value.
        std::size_t colon = line.Text.find(':');
        if (colon == std::string::npos) {
            Problem(line, "a field line reads \"Field: value\"");
            return;
        }
        std::string field = Trim(line.Text.substr(0, colon));
        std::string value = Trim(line.Text.substr(colon + 1));
        if (StartsWithWord(value, "call")) {
            Value call = ParseCall(line, After(value, "call"), false);
            // The first call starts a fresh list and throws away a plain value given earlier for
            // the same field. If the field already holds a list, the call is added to it.
            if (!record.contains(field) || !record[field].is_array()) {
                record[field] = Value::array();
            }
            record[field].push_back(call);
        } else {
            record[field] = ParseValue(line, value);
        }
    }

    // ---- objects

    Value MakeObject(const std::string& name) {
        // The components list exists from the start, so code may append to it or assign it at
        // once. "children" is left out until something is added, and readers have to test for it.
        return Value{{"name", name}, {"components", Value::array()}};
    }

    // Where an object or component was written: kept on it while the chapter is put together
    // (objects move into groups and are copied), and taken off into the result's table of places.
    static constexpr const char* MarkKey = "@line";

    static void Mark(Value& value, const Line& line, int column = 0) {
        // Stored as the pair [line, column]. TakeMarks visits objects, their components and their
        // children and nothing else, so a mark put anywhere deeper would stay in the finished
        // scene.
        value[MarkKey] = {line.Number, column > 0 ? column : line.Indent + 1};
    }

    // The column of word in the line, the line's own when it is not there.
    static int ColumnOf(const Line& line, const std::string& word) {
        // Finds the first occurrence, which may lie inside a longer word. Callers that need a
        // whole word search for it with a space in front and add 1 to the result, to step over
        // that space.
        const std::size_t at = word.empty() ? std::string::npos : line.Text.find(word);
        return line.Indent + 1 + (at == std::string::npos ? 0 : static_cast<int>(at));
    }

    Value SpriteRenderer(const Line& line, const std::string& art, const std::string& order) {
        double sortingOrder = 0;
        // An order that is not a number has been reported by then, and the sprite is built all the
        // same so that reading can go on.
        Number(line, order, sortingOrder);
        CheckArt(line, art);
        return Value{{"type", "SpriteRenderer"},
                     {"Sprite", "art/" + art + ".json"},
                     {"SortingOrder", NumberValue(sortingOrder)}};
    }

    // The options after an object's name: at X Y [Z], #id, tag T, layer L, scale S | scale X Y Z,
    // rotation R, inactive.
    void ObjectOptions(const Line& line, const std::vector<std::string>& words, std::size_t from,
                       Value& object) {
        for (std::size_t i = from; i < words.size(); ++i) {
            const std::string& w = words[i];
            // Reads up to most numbers from the words that follow and moves i along with them, so
            // the main loop continues behind the last one. It stops at the first word that does
            // not look like a number: for "at 3 -1.8 #cup" it returns 3 and -1.8 and leaves "#cup"
            // to be read as the next option.
            auto numbers = [&](std::size_t most) {
                std::vector<double> out;
                while (out.size() < most && i + 1 < words.size() && LooksLikeJson(words[i + 1]) &&
                       words[i + 1][0] != '"') {
                    double d = 0;
                    if (!Number(line, words[++i], d)) {
                        break;
                    }
                    out.push_back(d);
                }
                return out;
            };
            if (w == "at") {
                std::vector<double> p = numbers(3);
                if (p.size() < 2) {
                    Problem(line, "at takes X Y, or X Y Z");
                    continue;
                }
                // A missing Z becomes 0, so "at 3 -1.8" gives the position [3, -1.8, 0].
                object["position"] = {NumberValue(p[0]), NumberValue(p[1]),
                                      NumberValue(p.size() > 2 ? p[2] : 0.0)};
            } else if (w == "scale") {
                // One number is stored as a single value and three as a list. Two are refused,
                // since they could mean either.
                std::vector<double> s = numbers(3);
                if (s.size() == 1) {
                    object["scale"] = NumberValue(s[0]);
                } else if (s.size() == 3) {
                    object["scale"] = {NumberValue(s[0]), NumberValue(s[1]), NumberValue(s[2])};
                } else {
                    Problem(line, "scale takes one number, or X Y Z");
                }
            } else if (w == "rotation") {
                std::vector<double> r = numbers(1);
                if (r.empty()) {
                    Problem(line, "rotation takes degrees");
                } else {
                    object["rotation"] = NumberValue(r[0]);
                }
            } else if ((w == "tag" || w == "layer") && i + 1 < words.size()) {
                // When "tag" or "layer" is the last word, with no value behind it, the condition
                // fails and the word falls through to the problem at the end of the chain.
                object[w] = words[++i];
            } else if (w == "from" && i + 1 < words.size()) {
                // An object made from a template: the template's objects, with this name, the
                // options and the components and children written below added.
                CheckTemplate(line, words[++i]);
                // words[i] is the template's name here, because the call to CheckTemplate has
                // already moved i on to it.
                object["template"] = "templates/" + words[i] + ".json";
            } else if (w == "inactive") {
                object["active"] = false;
            } else if (w == "active") {
                // Said where a scene's data says it outright.
                object["active"] = true;
            } else if (w.starts_with("#") && w.size() > 1) {
                // Ids are kept without their "#", both on the object and in _ids; references to
                // them are written with it. CheckBubble looks in _ids, so an object has to be
                // written before a state that shows it.
                object["id"] = w.substr(1);
                _ids.insert(w.substr(1));
            } else {
                Problem(line, "\"" + w + "\" is not an object option" +
                                  Nearest(w, {"at", "scale", "rotation", "tag", "layer", "from", "inactive",
                                              "active"}));
            }
        }
    }

    // "object NAME options" with its components and children below it, or "art NAME ART order N
    // options" (an object showing one picture).
    Value ObjectLine(const Line& line) {
        // words has at least one entry, because ReadLines lets no blank line through.
        std::vector<std::string> words = Words(line.Text);
        if (words[0] == "art") {
            if (words.size() < 3) {
                Problem(line, "art reads \"art NAME PICTURE at X Y order N\"");
                return Value();
            }
            Value object = MakeObject(words[1]);
            Mark(object, line);
            std::string order = "0";
            std::vector<std::string> rest;
            // "order N" may stand anywhere among the options. It is taken out here because it
            // belongs to the sprite, and ObjectOptions would report it as unknown.
            for (std::size_t i = 3; i < words.size(); ++i) {
                if (words[i] == "order" && i + 1 < words.size()) {
                    order = words[++i];
                } else {
                    rest.push_back(words[i]);
                }
            }
            // The blank fills index 0, so the options begin at index 1, where the call below
            // starts to read.
            rest.insert(rest.begin(), "");
            ObjectOptions(line, rest, 1, object);
            // The sprite goes in before the body is read, so it comes ahead of the components
            // written below the line.
            object["components"].push_back(SpriteRenderer(line, words[2], order));
            ObjectBody(line, object);
            return object;
        }
        if (words[0] != "object" || words.size() < 2) {
            Problem(line, "\"" + words[0] +
                              "\" does not start an object: write \"object NAME\" or \"art NAME PICTURE\"" +
                              Nearest(words[0], {"object", "art"}));
            // A null value tells the callers to add nothing; the problem has been noted already.
            return Value();
        }
        Value object = MakeObject(words[1]);
        Mark(object, line);
        ObjectOptions(line, words, 2, object);
        ObjectBody(line, object);
        return object;
    }

    // Reads the lines below an object into its components and children. Bubbles, objects, art,
    // sprites and rects have forms of their own; every other line is taken as a component, so a
    // misspelt keyword ends up in ComponentLine and is caught by its capital-letter rule.
    void ObjectBody(const Line& line, Value& object) {
        for (const Line& inner : line.Body) {
            if (StartsWithWord(inner.Text, "bubble")) {
                // A bubble inside a group of the screen (one that follows its panel).
                std::size_t before = _ui.size();
                Bubble(inner);
                // Bubble appends to _ui and adds nothing when the line has a problem, so a grown
                // list is the sign that there is a bubble to move. It is copied under the object
                // first and then removed from the screen's own list.
                if (_ui.size() > before) {
                    object["children"].push_back(_ui.back());
                    _ui.erase(_ui.end() - 1);
                }
                continue;
            }
            if (StartsWithWord(inner.Text, "object") || StartsWithWord(inner.Text, "art")) {
                Value child = ObjectLine(inner);
                if (!child.is_null()) {
                    object["children"].push_back(child);
                }
            } else if (StartsWithWord(inner.Text, "sprite")) {
                std::vector<std::string> words = Words(inner.Text);
                if (words.size() < 3) {
                    Problem(inner, "sprite reads \"sprite PICTURE ORDER\"");
                    continue;
                }
                Value sprite = SpriteRenderer(inner, words[1], words[2]);
                Mark(sprite, inner);
                // The words behind the order are joined again with single spaces, because Fields
                // splits at commas and needs the text in one piece. Quoted texts and lists are
                // single words and come through unchanged.
                std::string rest;
                for (std::size_t i = 3; i < words.size(); ++i) {
                    rest += (rest.empty() ? "" : " ") + words[i];
                }
                Fields(inner, rest, sprite);
                object["components"].push_back(sprite);
            } else if (StartsWithWord(inner.Text, "rect")) {
                // "rect X Y WIDTH HEIGHT [anchor AX AY]": a UI rectangle at a point of its parent.
                std::vector<std::string> words = Words(inner.Text);
                // The six places hold x, y, width, height and the two anchor values. "rect 10 20
                // 300 80" overwrites the first four and leaves the anchor at 0.5, 0.5, the middle
                // of the parent. The long form has exactly eight words, with "anchor" as the
                // sixth.
                std::vector<double> n(6, 0.5);
                const bool anchored = words.size() == 8 && words[5] == "anchor";
                if (words.size() != 5 && !anchored) {
                    Problem(inner,
                            "rect reads \"rect X Y WIDTH HEIGHT\", with \"anchor AX AY\" after it if needed");
                    continue;
                }
                for (std::size_t i = 0; i < 4; ++i) {
                    Number(inner, words[i + 1], n[i]);
                }
                if (anchored) {
                    Number(inner, words[6], n[4]);
                    Number(inner, words[7], n[5]);
                }
                Value rect = Rect({n[0], n[1]}, {n[2], n[3]}, {n[4], n[5]});
                Mark(rect, inner);
                object["components"].push_back(rect);
            } else {
                object["components"].push_back(ComponentLine(inner));
            }
        }
    }

    // "Type Field value, Field value" with "Field: value" lines below it.
    Value ComponentLine(const Line& line) {
        std::size_t space = line.Text.find(' ');
        // With no space in the line, npos makes substr return the whole text: a component without
        // fields.
        std::string type = line.Text.substr(0, space);
        if (type.empty() || !std::isupper(static_cast<unsigned char>(type[0]))) {
            Problem(line, "\"" + type + "\" is not a component type (they start with a capital)");
        }
        Value component{{"type", type}};
        Mark(component, line);
        if (space != std::string::npos) {
            Fields(line, Trim(line.Text.substr(space + 1)), component);
        }
        for (const Line& field : line.Body) {
            // Runs after the fields on the component's own line, so a field repeated below
            // replaces the value given there.
            FieldLine(field, component);
        }
        return component;
    }

    // ---- statements

    void Statement(const Line& line) {
        // Used for the "did you mean" hint and for nothing else: the chain of tests below decides
        // what is accepted. A new statement has to be added in both places.
        static const std::vector<std::string> keywords = {
            "chapter", "sounds",  "ambience", "cast",  "panel",  "strip",   "bubble",       "ui",
            "hint",    "objects", "state",    "terms", "choice", "at step", "music layered"};
        const std::string& t = line.Text;
        if (StartsWithWord(t, "chapter")) {
            Chapter(line);
        } else if (StartsWithWord(t, "sounds")) {
            for (const std::string& part : SplitTopLevel(After(t, "sounds"), ',')) {
                std::vector<std::string> w = Words(part);
                double volume = 1.0;
                // The volume is 1 unless a second word gives one. A volume that is not a number
                // drops the sound, so a state that plays it reports it as unknown too.
                if (w.empty() || (w.size() > 1 && !Number(line, w[1], volume))) {
                    continue;
                }
                // "sounds: sfx_pop 0.7" gives the clip "sounds/sfx_pop.json" with volume 0.7. The
                // bare name goes into _soundNames, against which State checks its "sound" lines.
                _sounds.push_back({{"group", "mixers/Game.json#Panels"},
                                   {"eventClip", "sounds/" + w[0] + ".json"},
                                   {"volume", NumberValue(volume)}});
                _soundNames.push_back(w[0]);
            }
        } else if (StartsWithWord(t, "ambience")) {
            for (const std::string& part : SplitTopLevel(After(t, "ambience"), ',')) {
                _ambience.push_back("sounds/" + part + ".json");
            }
        } else if (StartsWithWord(t, "cast")) {
            Cast(line);
        } else if (StartsWithWord(t, "panel")) {
            Panel(line);
        } else if (StartsWithWord(t, "strip")) {
            for (const std::string& id : SplitTopLevel(After(t, "strip"), ',')) {
                // Stored as a name with its line and looked up in Assemble, so the strip may be
                // written before the panels. Several strip lines add up to one sequence.
                _strip.push_back({line, id});
            }
        } else if (StartsWithWord(t, "bubble")) {
            Bubble(line);
        } else if (t == "ui" || t == "ui:" || StartsWithWord(t, "ui in")) {
            Value* group = t.starts_with("ui in") ? PanelGroup(line, After(t, "ui in")) : nullptr;
            // PanelGroup has reported the unknown panel already, and the lines below this one are
            // skipped with it.
            if (t.starts_with("ui in") && group == nullptr) {
                return;
            }
            for (const Line& inner : line.Body) {
                Value object = StartsWithWord(inner.Text, "bubble") ? Value() : ObjectLine(inner);
                if (object.is_null()) {
                    continue;
                }
                // _ui may grow (and move) while the lines are read: the group is found again.
                if (group != nullptr) {
                    PanelGroup(line, After(t, "ui in"))->at("children").push_back(object);
                } else {
                    _ui.push_back(object);
                }
            }
        } else if (StartsWithWord(t, "choice")) {
            Choice(line);
        } else if (t == "hint") {
            _ui.push_back(Hint());
        } else if (t == "objects" || t == "objects after strip" || t == "objects after sound" ||
                   t == "objects last") {
            // Objects of the scene outside the panels: after the panels' content, or after the
            // strip or the scene's sound, or last (over the screen), where the order matters.
            Value& into = t == "objects after strip"   ? _stripObjects
                          : t == "objects after sound" ? _firstObjects
                          : t == "objects last"        ? _lastObjects
                                                       : _extraObjects;
            for (const Line& inner : line.Body) {
                Value object = ObjectLine(inner);
                if (!object.is_null()) {
                    into.push_back(object);
                }
            }
        } else if (StartsWithWord(t, "state")) {
            State(line);
        } else if (StartsWithWord(t, "at step")) {
            AtStep(line);
        } else if (StartsWithWord(t, "music layered")) {
            LayeredMusic(line);
        } else if (t == "terms" || t == "terms:") {
            Terms(line);
        } else {
            // The word ends at the first space or colon, so "panle: x" is reported, and compared
            // with the keywords, as "panle".
            std::string word = t.substr(0, t.find_first_of(" :"));
            Problem(line, "\"" + word + "\" does not start a part of a chapter" + Nearest(word, keywords));
        }
    }

    void Chapter(const Line& line) {
        std::string name = After(line.Text, "chapter");
        if (name != _name) {
            Problem(line, "the chapter is called \"" + name + "\" but its file says \"" + _name +
                              "\": the file's name is the chapter's");
        }
        // From here on the record is no longer null, which is how Assemble knows that the scene
        // gets a "chapter" entry. A script without this statement has none.
        _chapter = Value::object();
        for (const Line& inner : line.Body) {
            std::size_t colon = inner.Text.find(':');
            std::string key = Trim(inner.Text.substr(0, colon));
            std::string value =
                colon == std::string::npos ? std::string() : Trim(inner.Text.substr(colon + 1));
            static const std::vector<std::string> keys = {"after",       "title",        "image",
                                                          "part of",     "paper",        "sound id",
                                                          "panel rules", "panel camera", "borders"};
            // The list of keys decides what is accepted, unlike the one in Statement. A new
            // setting needs an entry here as well as its own branch below, unless it is simply
            // copied into the chapter's record.
            if (colon == std::string::npos || std::find(keys.begin(), keys.end(), key) == keys.end()) {
                Problem(inner, "\"" + key + "\" is not a chapter setting" + Nearest(key, keys));
                continue;
            }
            // How the strip is laid out, for chapters that differ from the usual.
            if (key == "paper") {
                double width = 0;
                if (Number(inner, value, width)) {
                    _paperWidth = width;
                }
                continue;
            }
            if (key == "panel camera") {
                // "on the panel": each panel object is its own camera, as the first chapters were
                // laid out, rather than holding a camera object.
                if (value != "on the panel" && value != "own object") {
                    Problem(inner, "panel camera is \"on the panel\" or \"own object\"");
                }
                _cameraOnPanel = value == "on the panel";
                continue;
            }
            if (key == "borders") {
                if (value != "pencil") {
                    Problem(inner, "borders are \"pencil\" (hand-drawn, redrawn a few times a second)");
                }
                _pencilBorders = value == "pencil";
                continue;
            }
            if (key == "sound id") {
                _soundId = value;
                continue;
            }
            if (key == "panel rules") {
                // Read as a value of any kind and handed through unchanged to the PanelManager's
                // OverrideRules.
                _panelRules = ParseValue(inner, value);
                continue;
            }
            if (key == "image") {
                CheckArt(inner, value);
                value = "art/" + value + ".json";
            }
            // The layout settings have left the loop by now, so what arrives here is after, title,
            // image and part of. They are stored under their own names, apart from "part of",
            // which becomes "partOf".
            _chapter[key == "part of" ? "partOf" : key] = value;
        }
    }

    void Cast(const Line& line) {
        for (const Line& inner : line.Body) {
            std::size_t colon = inner.Text.find(':');
            if (colon == std::string::npos) {
                Problem(inner, "a character reads \"Name: talks VOICE, thinks VOICE\"");
                continue;
            }
            // The entry is created as soon as the name is read, even if no voice behind it is
            // valid. Bubble then complains about the missing voice rather than the missing
            // character. Naming a character twice adds to its voices, and a repeated kind replaces
            // the earlier one.
            std::map<std::string, std::string>& voices = _cast[Trim(inner.Text.substr(0, colon))];
            for (const std::string& part : SplitTopLevel(inner.Text.substr(colon + 1), ',')) {
                std::vector<std::string> w = Words(part);
                if (w.size() != 2 || (w[0] != "talks" && w[0] != "thinks" && w[0] != "shouts")) {
                    Problem(inner,
                            "\"" + part + "\" is not \"talks VOICE\", \"thinks VOICE\" or \"shouts VOICE\"");
                    continue;
                }
                voices[w[0]] = w[1];
            }
        }
    }

    void Panel(const Line& line) {
        std::string rest = After(line.Text, "panel");
        std::size_t colon = rest.find(':');
        std::string id = Trim(rest.substr(0, colon));
        std::vector<std::string> parts =
            SplitTopLevel(colon == std::string::npos ? "" : rest.substr(colon + 1), ',');
        if (id.empty() || parts.empty() || parts[0].empty()) {
            Problem(line, "a panel reads \"panel NAME: PICTURE\"");
            return;
        }
        PanelInfo panel;
        panel.Id = id;
        panel.Where = line;
        panel.Art = parts[0];
        CheckArt(line, panel.Art);
        for (std::size_t i = 1; i < parts.size(); ++i) {
            std::vector<std::string> w = Words(parts[i]);
            // "drag #a #b" asks for a dragger camera, and the ids go, with their "#", into its
            // list of affected bodies. "drag" alone is allowed and leaves that list empty.
            if (!w.empty() && w[0] == "drag") {
                panel.Drag = true;
                for (std::size_t j = 1; j < w.size(); ++j) {
                    panel.Dragged.push_back(w[j]);
                }
            } else if (w.size() == 2 && w[0] == "dragger" && w[1] == "inactive") {
                // The dragger waits until the story (or a game) turns it on.
                panel.DraggerActive = false;
            } else {
                Problem(line,
                        "\"" + parts[i] + "\" is not a panel setting (drag #OBJECT ..., dragger inactive)");
            }
        }
        for (const Line& inner : line.Body) {
            if (inner.Text == "camera") {
                // The panel's camera with components and children of its own (a dragger rig
                // that the drag setting does not describe).
                Value camera = MakeObject("PanelCamera");
                // The camera here is a throwaway object that lets ObjectBody do the reading; its
                // components and children are kept and the object is dropped.
                ObjectBody(inner, camera);
                // Because MakeObject gives every object a components list, this is never null once
                // a camera block is written, even an empty one. Assemble reads null as "no camera
                // block".
                panel.CameraExtra = camera["components"];
                panel.CameraChildren = camera.contains("children") ? camera["children"] : Value();
                continue;
            }
            Value object = ObjectLine(inner);
            if (!object.is_null()) {
                panel.Content.push_back(object);
            }
        }
        // The position in this list is the panel's number from now on: the third panel becomes
        // "p2", its content "c2" and its camera "cam2". The name written in the script is used for
        // looking it up.
        _panels.push_back(std::move(panel));
    }

    // "bubble ID: CHARACTER says TERM at X Y size W H"
    void Bubble(const Line& line) {
        std::string rest = After(line.Text, "bubble");
        std::size_t colon = rest.find(':');
        std::vector<std::string> w = Words(colon == std::string::npos ? "" : rest.substr(colon + 1));
        std::string id = Trim(rest.substr(0, colon));
        // "bubble ID in PANEL: ...": the bubble follows that panel as the strip moves.
        std::string panel;
        // The spaces around "in" are part of the search, so an id such as "intro" is not cut
        // apart.
        if (std::size_t in = id.find(" in "); in != std::string::npos) {
            panel = Trim(id.substr(in + 4));
            id = Trim(id.substr(0, in));
        }
        // The nine words are character, verb, term, "at", X, Y, "size", width and height. Checking
        // the count first makes the fixed positions used from here on valid; options start at
        // index 9.
        if (id.empty() || w.size() < 9 || w[3] != "at" || w[6] != "size") {
            Problem(line, "a bubble reads \"bubble ID: CHARACTER says TERM at X Y size WIDTH HEIGHT\"");
            return;
        }
        double font = 34;
        // The text's rectangle; 0: the bubble's size less its margins.
        std::pair<double, double> text{0.0, 0.0};
        for (std::size_t i = 9; i < w.size(); ++i) {
            if (w[i] == "font" && i + 1 < w.size()) {
                Number(line, w[++i], font);
            } else if (w[i] == "text" && i + 2 < w.size()) {
                Number(line, w[i + 1], text.first);
                Number(line, w[i + 2], text.second);
                // Steps over both numbers even when one of them was faulty, so they are not
                // reported again as unknown options.
                i += 2;
            } else {
                Problem(line, "\"" + w[i] + "\" is not a bubble option (font SIZE, text WIDTH HEIGHT)");
            }
        }
        // Each verb leads to the voice to look up in the cast and to the kind of bubble picture.
        // "Girl says" takes the voice listed under "talks" and the picture
        // "art/bubble_speech.json".
        static const std::map<std::string, std::pair<std::string, std::string>> ways = {
            {"says", {"talks", "speech"}},
            {"thinks", {"thinks", "thought"}},
            {"shouts", {"shouts", "shout"}}};
        auto way = ways.find(w[1]);
        if (way == ways.end()) {
            Problem(line, "\"" + w[1] + "\" is not says, thinks or shouts" +
                              Nearest(w[1], {"says", "thinks", "shouts"}));
            return;
        }
        auto character = _cast.find(w[0]);
        if (character == _cast.end()) {
            std::vector<std::string> names;
            for (const auto& [name, voices] : _cast) {
                names.push_back(name);
            }
            Problem(line, "no character \"" + w[0] + "\" in the cast" + Nearest(w[0], names));
            return;
        }
        auto voice = character->second.find(way->second.first);
        if (voice == character->second.end()) {
            Problem(line, w[0] + " has no voice that " + way->second.first);
            return;
        }
        double x = 0, y = 0, width = 0, height = 0;
        if (!Number(line, w[4], x) || !Number(line, w[5], y) || !Number(line, w[7], width) ||
            !Number(line, w[8], height)) {
            return;
        }
        // Reached when all checks have passed. A bubble with a mistake is therefore unknown to the
        // states, and showing it is reported as a second problem.
        _bubbleIds.push_back(id);
        _ids.insert(id);
        Value bubble =
            BubbleObject(id, w[2], voice->second, {x, y}, {width, height}, way->second.second, font, text);
        Mark(bubble, line);
        // The path leads through the bubble's body to its text object, so that a message about the
        // term can point at the term itself. It depends on BubbleObject making the body the first
        // child and the label the body's first child.
        Mark(bubble["children"][0]["children"][0], line, ColumnOf(line, " " + w[2] + " ") + 1);
        if (panel.empty()) {
            _ui.push_back(bubble);
        } else if (Value* group = PanelGroup(line, panel)) {
            (*group)["children"].push_back(bubble);
        }
    }

    // The screen's group of a panel: objects in it follow the panel as the strip moves. Made
    // where it is first named.
    Value* PanelGroup(const Line& line, const std::string& panel) {
        // Searches the panels read so far, which is why a panel must stand before the bubbles,
        // choices and ui lines that name it.
        auto at =
            std::find_if(_panels.begin(), _panels.end(), [&](const PanelInfo& p) { return p.Id == panel; });
        if (at == _panels.end()) {
            std::vector<std::string> names;
            for (const PanelInfo& p : _panels) {
                names.push_back(p.Id);
            }
            Problem(line, "no panel \"" + panel + "\" (panels are written before what follows them)" +
                              Nearest(panel, names));
            return nullptr;
        }
        // Built from the panel's number: the first panel's group is "Panel0Bubbles".
        const std::string name = "Panel" + std::to_string(at - _panels.begin()) + "Bubbles";
        // The "group" flag tells a group made here from an object that an author happened to give
        // the same name.
        for (Value& o : _ui) {
            if (o.value("name", "") == name && o.value("group", false)) {
                return &o;
            }
        }
        Value group = MakeObject(name);
        // The rectangle is as large as the canvas's reference resolution, so positions in the
        // group are measured from the middle of the screen, as they are outside it.
        group["components"] = {
            Rect({0, 0}, {1920, 1080}),
            {{"type", "PanelFollower"}, {"Panel", "#p" + std::to_string(at - _panels.begin())}}};
        group["children"] = Value::array();
        group["group"] = true; // taken off when the scene is put together
        _ui.push_back(group);
        // Points into _ui and goes stale as soon as something is added there. Use it at once or
        // fetch the group again.
        return &_ui.back();
    }

    // "choice ID [in PANEL] at X Y [font SIZE]" with one "TERM -> EVENT" line an option: buttons
    // side by side that send the story's machine EVENT; the choice shows with "activate #ID".
    // Options written "NAME: TERM -> step N" lead through the strip instead: each button takes
    // the strip to its step, as one of the paths that join at the step ", join at step N" names;
    // the story ends a path with "path done". The player may pick them with keys or a pad too.
    void Choice(const Line& line) {
        const char* usage =
            "a choice reads \"choice ID at X Y\", its options below it as \"TERM -> EVENT\" (or "
            "\"NAME: TERM -> step N\" with \", join at step N\" after X Y)";
        std::vector<std::string> settings = SplitTopLevel(After(line.Text, "choice"), ',');
        std::vector<std::string> w = settings.empty() ? std::vector<std::string>() : Words(settings[0]);
        std::string panel;
        // "in PANEL" is cut out after it is read, so the fixed word positions below hold with or
        // without it: id, "at", X, Y, and then possibly "font" and a size.
        if (w.size() > 2 && w[1] == "in") {
            panel = w[2];
            w.erase(w.begin() + 1, w.begin() + 3);
        }
        // A join of -1 stands for "not given", which is what the later test for a choice through
        // steps relies on.
        double x = 0, y = 0, font = 34, join = -1;
        const bool fontGiven = w.size() == 6 && w[4] == "font";
        if ((w.size() != 4 && !fontGiven) || w[1] != "at" || !Number(line, w[2], x) ||
            !Number(line, w[3], y) || (fontGiven && !Number(line, w[5], font))) {
            Problem(line, usage);
            return;
        }
        for (std::size_t i = 1; i < settings.size(); ++i) {
            std::vector<std::string> j = Words(settings[i]);
            if (j.size() != 4 || j[0] != "join" || j[1] != "at" || j[2] != "step" ||
                !Number(line, j[3], join)) {
                Problem(line, "\"" + settings[i] + "\" is not a setting of a choice (join at step N)",
                        ColumnOf(line, settings[i]));
            }
        }
        // The first option decides for the whole choice. If it leads to a step, an option of the
        // other form further down is reported as a problem.
        const bool throughSteps =
            !line.Body.empty() && std::regex_search(line.Body[0].Text, std::regex("->\\s*step\\s"));
        const std::string& id = w[0];
        Value group = MakeObject(id);
        Mark(group, line);
        group["id"] = id;
        // The choice starts switched off and waits for a state to activate it.
        group["active"] = false;
        group["components"] = Value::array({Rect({x, y}, {1800, 160})});
        if (throughSteps) {
            // The buttons lie on the whole screen, where a focus frame moves between them.
            group["name"] =
                std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(id[0])))) +
                id.substr(1);
            group["components"] = {Rect({0, 0}, {1920, 1080}),
                                   {{"type", "FocusNavigator"},
                                    {"FrameSprite", "art/ui_focus.json"},
                                    {"FrameColor", "#ffffff"},
                                    {"Padding", 8}}};
            if (join < 0) {
                Problem(line,
                        "a choice through steps says where its paths join: \", join at step N\" after X Y");
            }
            // One is the limit because the controller and its flag have the fixed ids "multiPath"
            // and "pathFlag", and "path done" refers to them without naming a choice.
            if (_pathChoice) {
                Problem(line, "a chapter has one choice through steps");
            }
            _pathChoice = true;
        }
        group["children"] = Value::array();
        const double count = static_cast<double>(line.Body.size());
        Value colliders = Value::array();
        for (std::size_t i = 0; i < line.Body.size(); ++i) {
            const Line& option = line.Body[i];
            std::size_t arrow = option.Text.find("->");
            if (arrow == std::string::npos) {
                Problem(option, throughSteps ? "an option reads \"NAME: TERM -> step N\""
                                             : "an option reads \"TERM -> EVENT\"");
                continue;
            }
            std::string term = Trim(option.Text.substr(0, arrow));
            const std::string event = Trim(option.Text.substr(arrow + 2));
            std::string buttonId = id + std::to_string(i);
            // By default a click sends the event to the state machine on the strip, which answers
            // it with an "on EVENT: STATE" line. A choice through steps replaces this record
            // further down.
            Value click{{"type", "StateMachine"},
                        {"method", "SendEvent"},
                        {"target", "#strip"},
                        {"args", Value::array({event})}};
            double spacing = 450.0;
            if (throughSteps) {
                const std::size_t colon = term.find(':');
                std::vector<std::string> to = Words(event);
                double step = 0;
                // Both names are needed here: the part before the colon becomes the button's id
                // and the part behind it the term. The option "Park: Ch_Park -> step 5" gives the
                // button "Park" with the term "Ch_Park", and a click moves to frame 5.
                if (colon == std::string::npos || to.size() != 2 || to[0] != "step" ||
                    !Number(option, to[1], step)) {
                    Problem(option, "an option of a choice through steps reads \"NAME: TERM -> step N\"");
                    continue;
                }
                buttonId = Trim(term.substr(0, colon));
                term = Trim(term.substr(colon + 1));
                click = {{"type", "MultiPathController"},
                         {"method", "MoveToFrame"},
                         {"target", "#multiPath"},
                         {"args", Value::array({NumberValue(step)})}};
                // The controller gets the buttons' colliders in the order of the options. They are
                // references by id, so they can be written before the buttons are in the scene.
                colliders.push_back({{"object", "#" + buttonId}, {"type", "BoxCollider"}});
                spacing = 900.0;
            }
            Value button = MakeObject(buttonId);
            button["id"] = buttonId;
            _ids.insert(buttonId);
            // Spreads the buttons evenly around the middle. Two options 450 apart stand at -225
            // and 225, three at -450, 0 and 450; two options of a choice through steps, 900 apart,
            // stand at -450 and 450.
            const double along = (static_cast<double>(i) - (count - 1) / 2.0) * spacing;
            // In a plain choice the group itself stands at X, Y, so the button needs just its own
            // offset. The group of a choice through steps covers the whole screen from its centre,
            // so X and Y have to be added to each button.
            button["components"] = {throughSteps ? Rect({x + along, y}, {400, 120})
                                                 : Rect({along, 0}, {400, 120}),
                                    {{"type", "Image"}, {"Sprite", "art/bubble_choice.json"}},
                                    {{"type", "BoxCollider"}, {"Size", {400, 120, 1}}},
                                    {{"type", "UIKitButton"}, {"ClickAction", Value::array({click})}},
                                    {{"type", "ButtonCursorAnimation"}, {"ButtonRef", "#" + buttonId}}};
            Mark(button, option);
            Value label = Label(term, {360, 100}, font);
            // Replaces the rectangle made by Label, which sits 12 units high to suit a bubble,
            // with one centred on the button. This relies on the rectangle being the label's first
            // component.
            label["components"][0] = Rect({0, 0}, {360, 100});
            Mark(label, option, ColumnOf(option, term));
            button["children"] = Value::array({label});
            group["children"].push_back(button);
        }
        _ids.insert(id);
        if (throughSteps) {
            Value path = MakeObject("MultiPath");
            Mark(path, line);
            path["id"] = "multiPath";
            path["components"].push_back({{"type", "MultiPathController"},
                                          {"Navigator", "#nav"},
                                          {"CompleteFlagObjects", Value::array({"#pathFlag"})},
                                          {"OptionColliders", colliders},
                                          {"CompleteFrame", NumberValue(join)},
                                          {"CompleteStateMachine", "#strip"},
                                          {"_defaultTransitionSpeed", 4}});
            // The flag object starts inactive. "path done" switches it on and then calls
            // CheckForComplete on the controller, in that order.
            path["children"] =
                Value::array({Value{{"name", "PathFlag"}, {"id", "pathFlag"}, {"active", false}}});
            _ids.insert("multiPath");
            _ids.insert("pathFlag");
            // Goes into the list that Assemble places after the scene's sound and before the
            // panels.
            _firstObjects.push_back(path);
        }
        if (panel.empty()) {
            _ui.push_back(group);
        } else if (Value* into = PanelGroup(line, panel)) {
            (*into)["children"].push_back(group);
        }
    }

    void Terms(const Line& line) {
        for (const Line& inner : line.Body) {
            std::size_t colon = inner.Text.find(':');
            if (colon == std::string::npos) {
                Problem(inner, "a term reads \"KEY: English text | French text\"");
                continue;
            }
            // The first cell is the key and the rest are the texts in the order of the languages.
            // The first colon ends the key, so the texts may contain colons.
            std::vector<std::string> row{Trim(inner.Text.substr(0, colon))};
            std::string texts = inner.Text.substr(colon + 1);
            std::size_t bar;
            // The bar counts as a separator with a space on both sides only, so a bar inside a
            // word stays in the text.
            while ((bar = texts.find(" | ")) != std::string::npos) {
                row.push_back(Trim(texts.substr(0, bar)));
                texts = texts.substr(bar + 3);
            }
            row.push_back(Trim(texts));
            // With two languages a row has three cells: the key and two texts. A row of another
            // length is left out, as its cells would not line up with the header of the term
            // table.
            if (row.size() != _result.Languages.size() + 1) {
                Problem(inner, "the term " + row[0] + " needs " + std::to_string(_result.Languages.size()) +
                                   " texts, one a language, between \" | \"");
                continue;
            }
            _result.Terms.push_back(std::move(row));
        }
    }

    // A way from one state to another. The line is kept because the target may be a state written
    // further down, so it can be checked, and blamed on the right place, only when all states are
    // known.
    struct Transition {
        std::string Event;
        std::string To;
        Line Where;
    };

    // "state NAME" with its lines below it, or "state NAME: LINE; LINE" with them on its own line.
    void State(const Line& line) {
        std::string name = After(line.Text, "state");
        std::vector<Line> lines;
        if (std::size_t colon = name.find(':'); colon != std::string::npos) {
            const std::size_t from = line.Text.find(':') + 1;
            std::size_t at = from;
            // Semicolons inside quotes, brackets or braces do not split, so a value may contain
            // them. When nothing follows the colon there are no parts, and the lines below the
            // state are its whole content.
            for (const std::string& part : SplitTopLevel(line.Text.substr(from), ';')) {
                // The search starts behind the previous part, so two equal parts such as "wait 1;
                // wait 1" each get a column of their own.
                const std::size_t found = line.Text.find(part, at);
                Line inner;
                inner.Number = line.Number;
                inner.Indent = line.Indent + static_cast<int>(found == std::string::npos ? from : found);
                inner.Text = part;
                at = found == std::string::npos ? at : found + part.size();
                if (part.empty()) {
                    Problem(inner, "an empty line of state " + Trim(name.substr(0, colon)) +
                                       ": its lines are between \"; \"");
                    continue;
                }
                lines.push_back(std::move(inner));
            }
            name = Trim(name.substr(0, colon));
        }
        for (const Line& inner : line.Body) {
            // Lines below the state come after those written on its own line; the two forms may be
            // mixed.
            lines.push_back(inner);
        }
        if (name.empty() || name.find(' ') != std::string::npos) {
            Problem(line, "a state reads \"state NAME\", its lines below it or after \"state NAME:\"");
            return;
        }
        Value actions = Value::array();
        std::vector<Transition> transitions;
        std::vector<std::pair<std::string, Line>> actionLines;
        for (const Line& inner : lines) {
            // Remembered so that the end of the loop can tell whether this line added an action.
            // Transitions add none.
            const std::size_t before = actions.size();
            const std::string& t = inner.Text;
            std::vector<std::string> w = Words(t);
            if (t == "lock") {
                actions.push_back({{"type", "DisableNavigation"}});
            } else if (t == "unlock") {
                actions.push_back({{"type", "EnableNavigation"}});
            } else if (StartsWithWord(t, "game event")) {
                actions.push_back({{"type", "GameEventAction"}, {"Event", After(t, "game event")}});
            } else if (t == "start ambience") {
                // The id is written into the action right here, so a "sound id" setting in the
                // chapter block has to stand before the states for them to use it.
                actions.push_back(Call("#" + _soundId, "SceneSFX", "StartAmbience"));
            } else if ((w[0] == "show" || w[0] == "hide") && w.size() == 2) {
                // Reports an unknown id but goes on; the action is added all the same.
                CheckBubble(inner, w[1]);
                actions.push_back(
                    Call("#" + w[1], "DialogueBehaviour", w[0] == "show" ? "ScaleIn" : "ScaleOut"));
            } else if (w[0] == "sound" && w.size() == 2) {
                // Checked against the sounds read so far, so the "sounds" line has to come before
                // the states.
                if (std::find(_soundNames.begin(), _soundNames.end(), w[1]) == _soundNames.end()) {
                    Problem(inner, "\"" + w[1] + "\" is not one of the chapter's sounds" +
                                       Nearest(w[1], _soundNames));
                }
                actions.push_back(Call("#" + _soundId, "SceneSFX", "SendSFX", Value::array({w[1]})));
            } else if (w[0] == "wait" && w.size() == 2) {
                double seconds = 0;
                Number(inner, w[1], seconds);
                actions.push_back({{"type", "WaitAction"}, {"Seconds", NumberValue(seconds)}});
            } else if (w[0] == "arrive" && w.size() >= 4 && w[1] == "at") {
                // "arrive at STEP: EVENT [direction D]"
                std::string step = w[2];
                // Splitting at spaces leaves the colon on the number: "arrive at 3: Arrived" gives
                // "3:", which would not pass as a number.
                if (!step.empty() && step.back() == ':') {
                    step.pop_back();
                }
                double index = 0;
                Number(inner, step, index);
                // Used unless "direction D" is written behind the event, which makes six words or
                // more.
                std::string direction = "ForwardOnly";
                if (w.size() >= 6 && w[4] == "direction") {
                    direction = w[5];
                }
                actions.push_back({{"type", "ArriveAtStep"},
                                   {"step", NumberValue(index)},
                                   {"direction", direction},
                                   {"machineEvent", w[3]}});
            } else if ((w[0] == "activate" || w[0] == "deactivate") && w.size() == 2) {
                actions.push_back(
                    {{"type", "SetObjectActiveAction"}, {"Target", w[1]}, {"Active", w[0] == "activate"}});
            } else if (t == "start music") {
                if (_musicId.empty()) {
                    Problem(inner, "start music plays the chapter's layered music: write \"music layered "
                                   "#ID: ...\" first");
                }
                actions.push_back(Call("#" + _musicId, "AudioLayeredMusic", "PlaySynced"));
            } else if (t == "path done") {
                // One path of a choice through the strip is done: when every path is, the strip
                // goes to the step where they join and the story hears EndGameExternal.
                if (!_pathChoice) {
                    Problem(inner, "path done ends a path of a choice through steps (\"TERM -> step N\")");
                }
                // The flag must be on before the controller is asked to check, so these two
                // actions stay in this order.
                actions.push_back(
                    {{"type", "SetObjectActiveAction"}, {"Target", "#pathFlag"}, {"Active", true}});
                actions.push_back(Call("#multiPath", "MultiPathController", "CheckForComplete"));
            } else if (t == "next page") {
                // "#nav" is the fixed id that Assemble gives to the Navigator object.
                actions.push_back(Call("#nav", "Navigator", "GoToNextFrame"));
            } else if (t == "next chapter") {
                // An empty target makes Call leave the key out altogether.
                actions.push_back(Call("", "GameManager", "LoadNextScene"));
            } else if (w[0] == "call") {
                actions.push_back(ParseCall(inner, After(t, "call"), true));
            } else if (w[0] == "do" && w.size() >= 2) {
                // The general form for an action without a phrase of its own: the second word is
                // its type, and its fields follow on the same line or below it, read in the same
                // way as a component's.
                Value action{{"type", w[1]}};
                std::size_t at = t.find(w[1]) + w[1].size();
                Fields(inner, Trim(t.substr(at)), action);
                for (const Line& field : inner.Body) {
                    FieldLine(field, action);
                }
                actions.push_back(action);
            } else if (w[0] == "then" && w.size() == 2) {
                // "then" waits for the event FINISHED, whereas "on Stay: Cup" waits for "Stay".
                // Transitions are kept apart from the actions, so it makes no difference where
                // among the state's lines they stand.
                transitions.push_back({"FINISHED", w[1], inner});
            } else if (w[0] == "on" && w.size() == 3 && w[1].back() == ':') {
                transitions.push_back({w[1].substr(0, w[1].size() - 1), w[2], inner});
            } else {
                Problem(inner, "\"" + w[0] + "\" is not something a state does" +
                                   Nearest(w[0], {"lock", "unlock", "game", "start", "show", "hide", "sound",
                                                  "wait", "arrive", "activate", "deactivate", "next", "call",
                                                  "do", "then", "on", "path"}));
            }
            // (A line with a problem may have added a null in place of its action.)
            if (actions.size() > before && actions.back().is_object()) {
                // Notes the type of the last action the line added. "path done" adds two, and the
                // call is the one that is noted. Assemble turns the pairs into places of the form
                // "state.type".
                actionLines.emplace_back(actions.back().value("type", ""), inner);
            }
        }
        _states.push_back({name, actions, transitions, line, actionLines});
    }

    // "at step N[ as NAME]: STATE[, back at step M: BACK]": a state that lets the player turn
    // pages until the strip arrives at step N, then goes to STATE. It is named AwaitN (or NAME)
    // and hears AtN; turning back to step M goes to BACK, with the event BACK.
    void AtStep(const Line& line) {
        const std::vector<std::string> parts = SplitTopLevel(After(line.Text, "at step"), ',');
        const char* usage = "this reads \"at step N: STATE\", \"at step N as NAME: STATE\", with \", back at "
                            "step M: STATE\" after it for a way back";
        // Cuts one part at its colon into what stands before it and the state to go to. It fails
        // on an empty side and on a target of more than one word, and the caller then shows the
        // usage line.
        auto split = [&](const std::string& part, std::string& before, std::string& to) {
            const std::size_t colon = part.find(':');
            if (colon == std::string::npos) {
                return false;
            }
            before = Trim(part.substr(0, colon));
            to = Trim(part.substr(colon + 1));
            return !before.empty() && !to.empty() && to.find(' ') == std::string::npos;
        };
        std::string before;
        std::string to;
        if (parts.empty() || parts.size() > 2 || !split(parts[0], before, to)) {
            Problem(line, usage);
            return;
        }
        std::vector<std::string> w = Words(before);
        double step = 0;
        if ((w.size() != 1 && !(w.size() == 3 && w[1] == "as")) || !Number(line, w[0], step)) {
            Problem(line, usage);
            return;
        }
        // Made from the number as it is typed, so step 3 gives the event "At3" and, without a
        // name, the state "Await3".
        const std::string event = "At" + w[0];
        // Traced for "at step 3: Party, back at step 1: Intro": the state Await3 first enables
        // navigation, then listens for step 3 going forward with the event At3, which leads to
        // Party, and for step 1 going backward with the event Intro, which leads to Intro.
        StateInfo state;
        state.Name = w.size() == 3 ? w[2] : "Await" + w[0];
        state.Where = line;
        state.Actions = Value::array();
        state.Actions.push_back({{"type", "EnableNavigation"}});
        state.Actions.push_back({{"type", "ArriveAtStep"},
                                 {"step", NumberValue(step)},
                                 {"direction", "ForwardOnly"},
                                 {"machineEvent", event}});
        state.ActionLines.emplace_back("ArriveAtStep", line);
        state.Transitions.push_back({event, to, line});
        if (parts.size() == 2) {
            std::string back;
            std::string backTo;
            std::vector<std::string> b;
            double backStep = 0;
            // The order of the tests matters: back is filled by split, b is then made from it, and
            // its four words are read only after their count is known.
            if (!split(parts[1], back, backTo) || (b = Words(back)).size() != 4 || b[0] != "back" ||
                b[1] != "at" || b[2] != "step" || !Number(line, b[3], backStep)) {
                Problem(line, usage, ColumnOf(line, parts[1]));
                return;
            }
            state.Actions.push_back({{"type", "ArriveAtStep"},
                                     {"step", NumberValue(backStep)},
                                     {"direction", "BackwardOnly"},
                                     {"machineEvent", backTo}});
            state.Transitions.push_back({backTo, backTo, line});
        }
        _states.push_back(std::move(state));
    }

    // "music layered #ID: CLIP, CLIP..." with one "at step N: VOLUME VOLUME...[, low pass HZ]"
    // line per change: music in layers played in step with each other, each layer's volume set
    // as the strip arrives at a step.
    void LayeredMusic(const Line& line) {
        std::string rest = After(line.Text, "music layered");
        const std::size_t colon = rest.find(':');
        const std::string id = Trim(rest.substr(0, colon));
        // The id needs its "#" and at least one character behind it. Both are checked before the
        // "#" is cut off below.
        if (colon == std::string::npos || id.size() < 2 || id[0] != '#') {
            Problem(line, "layered music reads \"music layered #ID: CLIP, CLIP\", its changes below it");
            return;
        }
        // "start music" looks here for the id, so the music has to be written before the states
        // that start it.
        _musicId = id.substr(1);
        _ids.insert(_musicId);
        Value layers = Value::array();
        Value sources = Value::array();
        Value music = MakeObject("LayeredMusic");
        Mark(music, line);
        music["id"] = _musicId;
        music["children"] = Value::array();
        const std::vector<std::string> clips = SplitTopLevel(rest.substr(colon + 1), ',');
        for (std::size_t i = 0; i < clips.size(); ++i) {
            // Layers count from 1 in names, ids and mixer groups: for "#music" the second clip
            // becomes the object "Layer2" with the id "musicL2" and plays through the group "Sync
            // 2". Every further clip therefore needs a "Sync" group of its number in the mixer.
            const std::string n = std::to_string(i + 1);
            layers.push_back("sounds/" + clips[i] + ".json");
            sources.push_back("#" + _musicId + "L" + n);
            Value layer = MakeObject("Layer" + n);
            layer["id"] = _musicId + "L" + n;
            // No layer starts by itself: they are to start together, through the PlaySynced call
            // that "start music" makes.
            layer["components"].push_back({{"type", "AudioSource"},
                                           {"Clip", "sounds/" + clips[i] + ".json"},
                                           {"Loop", true},
                                           {"PlayOnCreate", false},
                                           {"OutputGroup", "mixers/Game.json#Sync " + n}});
            music["children"].push_back(layer);
        }
        Value events = Value::array();
        for (const Line& inner : line.Body) {
            const std::size_t at = inner.Text.find(':');
            std::vector<std::string> head = Words(inner.Text.substr(0, at));
            std::vector<std::string> parts =
                SplitTopLevel(at == std::string::npos ? "" : inner.Text.substr(at + 1), ',');
            double step = 0;
            if (at == std::string::npos || head.size() != 3 || head[0] != "at" || head[1] != "step" ||
                parts.empty() || !Number(inner, head[2], step)) {
                Problem(inner,
                        "a change reads \"at step N: VOLUME VOLUME ...\", one volume a layer, with \", low "
                        "pass HZ\" after it if needed");
                continue;
            }
            Value volumes = Value::array();
            for (const std::string& v : Words(parts[0])) {
                double volume = 0;
                Number(inner, v, volume);
                volumes.push_back(NumberValue(volume));
            }
            // Volumes belong to the clips by position, so there must be exactly as many; the first
            // volume goes with the first clip.
            if (volumes.size() != clips.size()) {
                Problem(inner, "give " + std::to_string(clips.size()) + " volumes, one a layer");
            }
            Value change{{"triggerStep", NumberValue(step)}, {"layerVolumes", volumes}};
            for (std::size_t i = 1; i < parts.size(); ++i) {
                std::vector<std::string> lp = Words(parts[i]);
                double hz = 0;
                if (lp.size() == 3 && lp[0] == "low" && lp[1] == "pass" && Number(inner, lp[2], hz)) {
                    change["LpfCutoff"] = NumberValue(hz);
                } else {
                    Problem(inner, "\"" + parts[i] + "\" is not a change of the music (low pass HZ)");
                }
            }
            events.push_back(change);
        }
        music["components"].push_back({{"type", "AudioLayeredMusic"},
                                       {"layers", layers},
                                       {"sources", sources},
                                       {"group", "mixers/Game.json#Music"},
                                       {"lowPassRef", "musicLowPass"},
                                       {"layerEvents", events}});
        // Placed behind the strip, ahead of what an "objects after strip" block further down adds.
        _stripObjects.push_back(music);
    }

    static Value Call(const std::string& target, const std::string& type, const std::string& method,
                      Value args = Value::array()) {
        // The same shape that ParseCall makes for an action, for the calls whose target and method
        // are fixed in this code. Keep the two alike.
        Value call{
            {"type", "CallOperationAction"}, {"Type", type}, {"Method", method}, {"Args", std::move(args)}};
        if (!target.empty()) {
            call["Target"] = target;
        }
        return call;
    }

    void CheckArt(const Line& line, const std::string& art) {
        // Without a content folder there is nothing to compare with, so the check passes. This
        // lets a script be compiled from its text alone.
        if (_contentDir.empty()) {
            return;
        }
        std::error_code ec;
        // A picture counts as present with either its .json description or its .png. The error
        // code keeps an unreadable path from throwing; it is then treated as not found.
        if (std::filesystem::exists(_contentDir + "/art/" + art + ".json", ec) ||
            std::filesystem::exists(_contentDir + "/art/" + art + ".png", ec)) {
            return;
        }
        std::vector<std::string> known;
        // If the folder cannot be opened, the iterator is at its end at once, and the message goes
        // out without a suggestion.
        for (const auto& entry : std::filesystem::directory_iterator(_contentDir + "/art", ec)) {
            known.push_back(entry.path().stem().string());
        }
        Problem(line, "no picture \"" + art + "\" in art/" + Nearest(art, known));
    }

    void CheckTemplate(const Line& line, const std::string& name) {
        if (_contentDir.empty()) {
            return; // when the game loads a script, its reader tells of a missing template
        }
        std::error_code ec;
        if (std::filesystem::exists(_contentDir + "/templates/" + name + ".json", ec)) {
            return;
        }
        std::vector<std::string> known;
        for (const auto& entry : std::filesystem::directory_iterator(_contentDir + "/templates", ec)) {
            if (entry.path().extension() == ".json") {
                known.push_back(entry.path().stem().string());
            }
        }
        // The order in which a folder lists its files is not fixed. Sorting makes Nearest settle
        // ties the same way on every machine.
        std::sort(known.begin(), known.end());
        Problem(line, "no template \"" + name + "\" in templates/" + Nearest(name, known),
                ColumnOf(line, " " + name) + 1);
    }

    void CheckBubble(const Line& line, const std::string& id) {
        // A bubble, or an object of the chapter with an id (a bubble laid out by hand in "ui").
        if (std::find(_bubbleIds.begin(), _bubbleIds.end(), id) == _bubbleIds.end() && !_ids.contains(id)) {
            Problem(line, "no bubble \"" + id + "\" (bubbles are written before the states)" +
                              Nearest(id, _bubbleIds));
        }
    }

    // ---- the pieces every chapter has, as the story's scenes lay them out

    static Value Rect(std::pair<double, double> pos, std::pair<double, double> size,
                      std::pair<double, double> anchor = {0.5, 0.5}) {
        // Both anchors are the same point, so the rectangle keeps its size when the parent
        // changes, and SizeDelta holds its full width and height. AnchoredPosition places its
        // middle, as the pivot is 0.5, 0.5.
        return {{"type", "UIRect"},
                {"AnchorMin", {NumberValue(anchor.first), NumberValue(anchor.second)}},
                {"AnchorMax", {NumberValue(anchor.first), NumberValue(anchor.second)}},
                {"Pivot", {0.5, 0.5}},
                {"SizeDelta", {NumberValue(size.first), NumberValue(size.second)}},
                {"AnchoredPosition", {NumberValue(pos.first), NumberValue(pos.second)}}};
    }

    Value Label(const std::string& term, std::pair<double, double> size, double font = 34) {
        Value o = MakeObject("Text");
        // The rectangle has to stay the first component, because Choice overwrites components[0].
        // It sits 12 units above the middle of its parent.
        o["components"] = {Rect({0, 12}, size),
                           {{"type", "RichText"},
                            {"FontSize", NumberValue(font)},
                            {"Color", Ink},
                            {"Alignment", "MiddleCenter"},
                            {"RaycastTarget", false}},
                           {{"type", "LocalizedText"}, {"Term", term}}};
        return o;
    }

    Value BubbleObject(const std::string& id, const std::string& term, const std::string& voice,
                       std::pair<double, double> pos, std::pair<double, double> size, const std::string& kind,
                       double font = 34, std::pair<double, double> text = {0.0, 0.0}) {
        Value body = MakeObject("Body");
        body["components"] = {
            Rect({0, 0}, size),
            {{"type", "Image"}, {"Sprite", "art/bubble_" + kind + ".json"}, {"RaycastTarget", false}}};
        // Without a text size of its own the label gets the bubble's size less 70 each way: a
        // bubble of 600 by 220 leaves 530 by 150. The width alone decides whether a size was
        // given.
        body["children"] = Value::array({Label(
            term, text.first > 0.0 ? text : std::pair<double, double>{size.first - 70, size.second - 70},
            font)});
        Value o = MakeObject(id);
        o["id"] = id;
        // A bubble starts inactive. The outer object holds the animation and the fade group, while
        // the picture and text hang in the body below it, so one change to the outer object
        // carries them all.
        o["active"] = false;
        o["components"] = {Rect(pos, size),
                           {{"type", "CanvasGroup"}, {"Alpha", 1}},
                           {{"type", "DialogueBehaviour"},
                            {"audioType", voice},
                            {"InAnimDuration", 0.6},
                            {"OutAnimDuration", 0.3}}};
        o["children"] = Value::array({body});
        return o;
    }

    Value Hint() {
        Value o = MakeObject("Hint");
        // Anchored to the middle of the lower edge, with its centre 40 units above it. The term is
        // fixed, so every chapter with a "hint" line shows the same text.
        o["components"] = {Rect({0, 40}, {1200, 60}, {0.5, 0}),
                           {{"type", "RichText"},
                            {"FontSize", 30},
                            {"Color", "#6b5a48"},
                            {"Alignment", "MiddleCenter"},
                            {"RaycastTarget", false}},
                           {{"type", "LocalizedText"}, {"Term", "Ch1_Hint"}},
                           {{"type", "CanvasGroup"}, {"BlocksRaycasts", false}},
                           {{"type", "PageTurnHint"}}};
        return o;
    }

    // Each panel's border drawn in pencil: a stroke along the frame whose line is redrawn from
    // three pencil profiles, six times a second.
    static Value PencilBorders(int count) {
        // One round along the panel's edge, in units from its centre. The points lie a little
        // outside PanelFrame, whose half sizes are 7.75 and 4.25: the sides run at about 7.9 and
        // the long edges at about 4.4.
        static const double points[][2] = {
            {-7.644, -4.388}, {-5.723, -4.378}, {-3.813, -4.379}, {-1.936, -4.402}, {0.022, -4.393},
            {1.933, -4.419},  {3.823, -4.413},  {5.74, -4.396},   {7.626, -4.414},  {7.889, -4.129},
            {7.913, -2.507},  {7.915, -0.848},  {7.906, 0.811},   {7.875, 2.509},   {7.885, 4.136},
            {7.674, 4.419},   {5.727, 4.423},   {3.827, 4.409},   {1.898, 4.422},   {0.01, 4.423},
            {-1.893, 4.39},   {-3.832, 4.383},  {-5.755, 4.378},  {-7.66, 4.405},   {-7.925, 4.159},
            {-7.908, 2.48},   {-7.884, 0.829},  {-7.909, -0.831}, {-7.89, -2.512},  {-7.876, -4.174}};
        Value line = Value::array();
        for (const auto& p : points) {
            line.push_back({p[0], p[1]});
        }
        Value borders{{"name", "PanelBorders"}, {"children", Value::array()}};
        for (int n = 0; n < count; ++n) {
            // Each border gets the same x as the panel of its number, so both have to use
            // PanelSpacing.
            borders["children"].push_back(
                {{"name", "Border" + std::to_string(n)},
                 {"position", {NumberValue(PanelSpacing * n), 0, 0}},
                 {"components",
                  {{{"type", "SplineShapeRenderer"},
                    {"Points", line},
                    {"Profile", "art/border_pencil_1.json"},
                    {"Subdivisions", 4},
                    {"SortingOrder", -9},
                    {"OnPage", true}},
                   {{"type", "ShapeProfileAnimation"},
                    {"ShapeProfiles",
                     {"art/border_pencil_1.json", "art/border_pencil_2.json", "art/border_pencil_3.json"}},
                    {"FrameRate", 6}}}}});
        }
        return borders;
    }

    // A panel's frame inside its picture (x, y, width, height in units from its centre): what
    // the panel shows is clipped to it.
    static Value PanelFrame() { return Value::array({-7.75, -4.25, 15.5, 8.5}); }

    // The Camera component comes first and the extra ones follow in their order. The key
    // "children" is written only when a list is given. The camera stands at z -10 before its
    // panel.
    static Value CameraObject(const std::string& id, Value extra = Value::array(), Value children = Value()) {
        Value components = {{{"type", "Camera"},
                             {"CullingMask", 0},
                             {"Clear", "Nothing"},
                             {"Depth", -1},
                             {"OrthographicSize", 5}}};
        for (const Value& c : extra) {
            components.push_back(c);
        }
        Value o{{"name", "PanelCamera"}, {"position", {0, 0, -10}}, {"components", components}, {"id", id}};
        if (!children.is_null()) {
            o["children"] = children;
        }
        return o;
    }

    // A panel that drags bodies: its camera carries a ragdoll dragger with a kinematic body on a
    // spring, which pulls what the player holds.
    static Value DraggerCamera(int n, const std::vector<std::string>& affected) {
        // At z 10 below a camera at z -10 the dragger lies at the panel's own depth, and
        // RagdollDragger measures a distance of 10 between them. The spring starts disabled
        // because nothing hangs on it yet; RagdollDragger enables it when a body is held.
        Value dragger{
            {"name", "Dragger"},
            {"position", {0, 0, 10}},
            {"id", "dragger" + std::to_string(n)},
            {"components",
             {{{"type", "SpriteRenderer"}, {"Sprite", "art/ui_indicator.json"}, {"SortingOrder", 30}},
              {{"type", "Rigidbody2D"}, {"BodyType", "Kinematic"}},
              {{"type", "SpringJoint2D"},
               {"Enabled", false},
               {"AutoConfigureDistance", false},
               {"Distance", 0.005},
               {"Frequency", 4},
               {"DampingRatio", 0.6}},
              {{"type", "StopDragRagdoll"}}}}};
        Value rigidbodies = Value::array();
        for (const std::string& a : affected) {
            rigidbodies.push_back(a);
        }
        // The dragger has to be the camera's first child, because Assemble reaches it as
        // children[0] to switch it off.
        return CameraObject("cam" + std::to_string(n),
                            {{{"type", "RagdollDragger"},
                              {"dragger", "#dragger" + std::to_string(n)},
                              {"AffectedRigidbodies", rigidbodies}}},
                            Value::array({dragger}));
    }

    void Assemble() {
        if (_panels.empty()) {
            // There is no line to blame, so the problem is placed at 1:1. Nothing can be numbered
            // without a panel, so assembling stops here and the checks of strip and states are not
            // made.
            _problems.push_back({1, 1, "a chapter has at least one panel (panel NAME: PICTURE)"});
            return;
        }
        const int count = static_cast<int>(_panels.size());
        Value panels = Value::array();
        Value panelList = Value::array();
        Value contentList = Value::array();
        Value contents = Value::array();
        std::vector<std::string> panelIds;
        // Panel and content are made in the same pass and listed in the same order, so an equal
        // index in panelList and contentList belongs to the same panel.
        for (int n = 0; n < count; ++n) {
            const PanelInfo& p = _panels[static_cast<std::size_t>(n)];
            panelIds.push_back(p.Id);
            const std::string id = std::to_string(n);
            Value art{
                {"name", "Art"},
                {"components",
                 {{{"type", "SpriteRenderer"}, {"Sprite", "art/" + p.Art + ".json"}, {"SortingOrder", -10}},
                  {{"type", "PanelArtwork"}}}}};
            // The drag setting goes before a camera block: if a panel has both, the block is not
            // used. With neither, the panel gets a bare camera.
            Value camera = p.Drag ? DraggerCamera(n, p.Dragged)
                           : p.CameraExtra.is_null()
                               ? CameraObject("cam" + id)
                               : CameraObject("cam" + id, p.CameraExtra, p.CameraChildren);
            if (p.Drag && !p.DraggerActive) {
                camera["children"][0]["active"] = false;
            }
            // The border on the page, over the panel's pictures, which keep inside it.
            Value border{{"name", "Border"},
                         {"components", Value::array({{{"type", "SpriteRenderer"},
                                                       {"Sprite", "art/panel_border.json"},
                                                       {"SortingOrder", 1000},
                                                       {"OnPage", true}}})}};
            // In this layout the camera is a component of the panel, and the camera object made
            // above is not among the panel's children.
            Value onPanel = {{{"type", "Camera"}, {"CullingMask", 0}, {"Clear", "Nothing"}, {"Depth", -1}},
                             {{"type", "Panel"}, {"Frame", PanelFrame()}},
                             {{"type", "PanelController"}}};
            Value withCamera = {{{"type", "Panel"},
                                 {"Camera", {{"object", "#cam" + id}, {"type", "Camera"}}},
                                 {"Frame", PanelFrame()}},
                                {{"type", "PanelController"}}};
            // Panels stand in a row by number: panel 0 at x 0, panel 1 at 18 and panel 2 at 36.
            panels.push_back({{"name", "Panel" + id},
                              {"position", {NumberValue(PanelSpacing * n), 0, 0}},
                              {"components", _cameraOnPanel ? onPanel : withCamera},
                              {"children", _cameraOnPanel ? Value::array({art, border})
                                                          : Value::array({art, camera, border})},
                              {"id", "p" + id}});
            panelList.push_back("#p" + id);
            contentList.push_back("#c" + id);
            // The content stands at the same place as its panel, so positions written in the
            // script count from the panel's centre.
            Value content{{"name", "Content" + id},
                          {"position", {NumberValue(PanelSpacing * n), 0, 0}},
                          {"components", Value::array()},
                          {"id", "c" + id}};
            if (!p.Content.empty()) {
                content["children"] = p.Content;
            }
            contents.push_back(content);
        }
        Value steps = Value::array();
        for (const auto& [line, id] : _strip) {
            // The strip names panels as the script does; the steps hold their numbers. With the
            // panels "room" and "park", the strip "room, park, room" becomes #p0, #p1, #p0, so a
            // panel may be visited more than once.
            auto at = std::find(panelIds.begin(), panelIds.end(), id);
            if (at == panelIds.end()) {
                Problem(line, "no panel \"" + id + "\"" + Nearest(id, panelIds));
                continue;
            }
            steps.push_back({{"Panel", "#p" + std::to_string(at - panelIds.begin())}});
        }
        // Without a strip line the panels are shown once each in the order they were written. A
        // strip whose names are all wrong does not come here; it has been reported instead.
        if (_strip.empty()) {
            for (int n = 0; n < count; ++n) {
                steps.push_back({{"Panel", "#p" + std::to_string(n)}});
            }
        }
        // All names are collected before any transition is checked, so a state may lead to one
        // that is written after it.
        std::vector<std::string> stateNames;
        for (const StateInfo& s : _states) {
            stateNames.push_back(s.Name);
        }
        Value states = Value::array();
        for (const StateInfo& s : _states) {
            Value transitions = Value::array();
            for (const Transition& t : s.Transitions) {
                if (std::find(stateNames.begin(), stateNames.end(), t.To) == stateNames.end()) {
                    Problem(t.Where, "no state \"" + t.To + "\"" + Nearest(t.To, stateNames));
                }
                transitions.push_back({{"Event", t.Event}, {"To", t.To}});
            }
            states.push_back({{"Name", s.Name}, {"Actions", s.Actions}, {"Transitions", transitions}});
        }
        if (_states.empty()) {
            _problems.push_back({1, 1, "a chapter's story has at least one state (state Start)"});
        }
        Value sfx{{"type", "SceneSFX"}, {"sfxClips", _sounds}, {"ambience", _ambience}};
        // Objects are added in a fixed order, and the lists filled by the statements are slipped
        // in between the standard ones. Where an object ends up therefore depends on its list, not
        // on its line in the script.
        Value objects = Value::array();
        objects.push_back({{"name", "MainCamera"},
                           {"position", {0, 0, -10}},
                           {"id", "mainCamera"},
                           {"components",
                            {{{"type", "Camera"},
                              {"IsMain", true},
                              {"OrthographicSize", 5},
                              {"ClearColor", "#d8c8a8"},
                              {"CullingMask", 4294967293u}}}}});
        // The sheet is centred under the row of panels and widens with their number. Three panels
        // give x = 18 * 2 / 2 = 18 and the scale 2.5; five give x = 36 and 2.5 + 1.1 * 2 = 4.7.
        // The "paper" setting replaces the scale but not the position.
        objects.push_back(
            {{"name", "Paper"},
             {"position", {NumberValue(PanelSpacing * (count - 1) / 2.0), 0, 5}},
             {"components",
              {{{"type", "SpriteRenderer"},
                {"Sprite", "art/paper.json"},
                {"SortingOrder", -100},
                {"OnPage", true}}}},
             {"scale", {NumberValue(_paperWidth > 0.0 ? _paperWidth : 2.5 + 1.1 * (count - 3)), 1.3, 1}}});
        // This object answers "next page" and is the controller's Navigator in a choice through
        // steps, both by the id "nav".
        objects.push_back({{"name", "Navigator"}, {"components", {{{"type", "Navigator"}}}}, {"id", "nav"}});
        // The strip's object holds the steps and the story's state machine together, and "#strip"
        // is where choice buttons send their events. The story begins with the first state in the
        // script, whatever its name.
        objects.push_back({{"name", "Strip"},
                           {"id", "strip"},
                           {"components",
                            {{{"type", "StepSequencer"},
                              {"GestureRate", 4},
                              {"View", "#mainCamera"},
                              {"ViewOffset", {0, 0, -10}},
                              {"Steps", steps}},
                             {{"type", "Navigator"}},
                             {{"type", "StateMachine"},
                              {"Name", _name},
                              {"StartState", _states.empty() ? std::string("Start") : _states.front().Name},
                              {"States", states}},
                             // A step back shows the step before as it was.
                             {{"type", "StepUndo"}}}}});
        for (const Value& o : _stripObjects) {
            objects.push_back(o);
        }
        objects.push_back({{"name", "SceneSFX"}, {"components", Value::array({sfx})}, {"id", _soundId}});
        for (const Value& o : _firstObjects) {
            objects.push_back(o);
        }
        // Refers to the panels, their contents and the content container by ids given in this
        // method; renaming one means changing it in both places.
        objects.push_back({{"name", "Panels"},
                           {"components",
                            {{{"type", "PanelManager"},
                              {"_panelList", panelList},
                              {"_contentList", contentList},
                              {"ContentContainer", "#content"},
                              {"OverrideRules", _panelRules}}}},
                           {"children", panels}});
        objects.push_back({{"name", "Content"},
                           {"components", {{{"type", "ContentController"}}}},
                           {"children", contents},
                           {"id", "content"}});
        for (const Value& o : _extraObjects) {
            objects.push_back(o);
        }
        // The flag served PanelGroup while the script was read. It has to go before the list is
        // copied into the scene below, and no group can be found again afterwards.
        for (Value& o : _ui) {
            o.erase("group");
        }
        // The reference resolution matches the 1920 by 1080 rectangles of the panel groups and of
        // a choice through steps, so a change has to be made in all of them.
        objects.push_back({{"name", "Bubbles"},
                           {"components",
                            {{{"type", "Canvas"},
                              {"ReferenceResolution", {1920, 1080}},
                              {"MatchWidthOrHeight", 0.5},
                              {"SortingOrder", 10}}}},
                           {"children", _ui}});
        if (_pencilBorders) {
            objects.push_back(PencilBorders(count));
        }
        for (const Value& o : _lastObjects) {
            objects.push_back(o);
        }
        _result.Scene = {{"objects", objects}};
        // Runs when every object is in its final place, since the paths in the table follow the
        // finished nesting and the lists above were copied into the scene by value.
        for (Value& o : _result.Scene["objects"]) {
            TakeMarks(o, "");
        }
        auto place = [&](const std::string& key, const Line& line) {
            // emplace keeps an entry that already exists, so a place taken from a mark is not
            // overwritten by these. The panels and contents built here carry no mark and get the
            // line of their "panel" statement.
            _result.Where.emplace(key, std::make_pair(line.Number, line.Indent + 1));
        };
        for (int n = 0; n < count; ++n) {
            const Line& line = _panels[static_cast<std::size_t>(n)].Where;
            place("Panels/Panel" + std::to_string(n), line);
            place("Content/Content" + std::to_string(n), line);
        }
        for (const StateInfo& s : _states) {
            // The state Start is listed as "Strip:StateMachine.Start", its reaction to Stay as
            // "Strip:StateMachine.Start.on Stay", and an action as
            // "Strip:StateMachine.Start.WaitAction". Of two actions of one type in a state, the
            // first keeps the place.
            const std::string state = "Strip:StateMachine." + s.Name;
            place(state, s.Where);
            for (const Transition& t : s.Transitions) {
                place(state + ".on " + t.Event, t.Where);
            }
            for (const auto& [kind, line] : s.ActionLines) {
                place(state + "." + kind, line);
            }
        }
        if (!_chapter.is_null()) {
            _result.Scene["chapter"] = _chapter;
        }
    }

    // Takes the marks off an object, its components and its children into the table of places:
    // "PATH" for an object, "PATH:Type" for its first component of a type.
    void TakeMarks(Value& object, const std::string& parent) {
        if (!object.is_object()) {
            return;
        }
        // Names are joined from the top down: an object Cup in the first panel is
        // "Content/Content0/Cup", and its collider "Content/Content0/Cup:BoxCollider2D".
        const std::string path =
            (parent.empty() ? "" : parent + "/") + object.value("name", std::string("?"));
        auto take = [&](Value& from, const std::string& key) {
            if (from.is_object() && from.contains(MarkKey)) {
                const Value& at = from[MarkKey];
                // If two components share a type or two siblings a name, the first one's place
                // stays in the table. The mark is erased in both cases, because it must not reach
                // the finished scene.
                _result.Where.emplace(key, std::make_pair(at[0].get<int>(), at[1].get<int>()));
                from.erase(MarkKey);
            }
        };
        take(object, path);
        if (object.contains("components") && object["components"].is_array()) {
            for (Value& c : object["components"]) {
                take(c, path + ":" + c.value("type", std::string()));
            }
        }
        if (object.contains("children") && object["children"].is_array()) {
            for (Value& child : object["children"]) {
                TakeMarks(child, path);
            }
        }
    }

    // What a "panel" statement says, kept until Assemble can number and build it. CameraExtra is
    // null unless a camera block was written, and Dragged holds the ids with their "#". Content
    // collects finished objects, and Where serves the table of places.
    struct PanelInfo {
        std::string Id;
        std::string Art;
        bool Drag = false;
        bool DraggerActive = true;
        Value CameraExtra;
        Value CameraChildren;
        std::vector<std::string> Dragged;
        Value Content = Value::array();
        Line Where;
    };
    // A state with its actions already in their final form. The transitions stay as records until
    // Assemble has seen every state and can check their targets.
    struct StateInfo {
        std::string Name;
        Value Actions;
        std::vector<Transition> Transitions;
        Line Where;
        std::vector<std::pair<std::string, Line>> ActionLines; // each action's type and line
    };

    std::string _name;
    std::string _file;
    std::string _contentDir;
    // Terms are added to it while the script is read; the scene and most of the places follow in
    // Assemble.
    ComicScriptResult _result;
    std::vector<ComicScriptProblem> _problems;
    Value _chapter;
    // The paper's width in units of its picture; 0: as wide as the panels.
    double _paperWidth = 0.0;
    // The id of the scene's sound object, and the target of the sound and ambience actions of the
    // states.
    std::string _soundId = "sfx";
    bool _cameraOnPanel = false;
    bool _pencilBorders = false;
    Value _panelRules = Value::array();
    Value _sounds = Value::array();
    // The names behind _sounds, in the same order, for checking and suggesting.
    std::vector<std::string> _soundNames;
    Value _ambience = Value::array();
    // For each character, the kind of voice ("talks", "thinks" or "shouts") and the voice's name.
    std::map<std::string, std::map<std::string, std::string>> _cast;
    std::vector<PanelInfo> _panels;
    // Panel names in the order they are visited, each with the line that names it for a later
    // problem.
    std::vector<std::pair<Line, std::string>> _strip;
    std::vector<std::string> _bubbleIds;
    // Ids of objects, bubbles, choices, buttons and the music, without "#".
    std::set<std::string> _ids;
    // What the screen shows, in script order: bubbles, choices, hints, ui objects and the panels'
    // groups. It becomes the children of the object "Bubbles".
    Value _ui = Value::array();
    Value _extraObjects = Value::array();
    // "objects after sound" and the controller of a choice through steps.
    Value _firstObjects = Value::array();
    // "objects after strip" and the layered music.
    Value _stripObjects = Value::array();
    Value _lastObjects = Value::array();
    std::vector<StateInfo> _states;
    std::string _musicId;     // the layered music's, for "start music"
    bool _pathChoice = false; // a choice leads through steps: "path done" ends one of its paths
};

} // namespace

// Each call uses a fresh compiler, so nothing carries over from one script to the next. name must
// be the one on the script's "chapter" line. With an empty contentDir, pictures and templates are
// not looked up.
ComicScriptResult CompileComicScript(const std::string& text, const std::string& name,
                                     const std::string& file, const std::string& contentDir) {
    return Compiler(name, file, contentDir).Run(text);
}

// Builds the text from raw strings with the name put in between. The name goes into the "chapter"
// line, which Chapter compares with the file's name, and in front of every term, so that two new
// chapters do not share keys. Line breaks and indents inside the raw strings are part of the
// script's syntax. The pieces also refer to each other: the events Stay, Go and CupClicked have to
// match the "on" lines of the states, and "#pick" the choice.
std::string NewChapterScript(const std::string& name) {
    return "# " + name + R"(: a new chapter. Play it with: panelworks play --scene )" + name + R"(
# The format is in docs/screenplay.md.
chapter )" +
           name + R"(
  title: )" +
           name + R"(_Title

sounds: sfx_pop 0.7
ambience: amb_room

cast
  Girl: talks GirlTalk, thinks GirlThought

panel room: panel_bedroom
  art Girl girl at -4 -1.6 order 2
  # A prop to click: it tells the story's machine "CupClicked".
  object Cup at 3 -1.8 #cup
    sprite cup 3
    BoxCollider2D Size [1.4, 1.4]
    ClickableObject ExternalStateMachine #strip, ExternalEventName CupClicked
panel park: panel_park
  art Girl girl at -3 -1.6 order 2

bubble hello: Girl says )" +
           name + R"(_Hello at -250 330 size 600 220
bubble after: Girl thinks )" +
           name + R"(_After at 300 330 size 560 200
choice pick at 0 -330
  )" + name +
           R"(_Stay -> Stay
  )" + name +
           R"(_Go -> Go
hint

terms
  )" + name +
           R"(_Title: A new chapter | Un nouveau chapitre
  )" + name +
           R"(_Hello: Good morning! Shall we go out? | Bonjour ! On sort ?
  )" + name +
           R"(_After: What a day. | Quelle journée.
  )" + name +
           R"(_Stay: Stay in | Rester
  )" + name +
           R"(_Go: Go out | Sortir

state Start
  lock
  game event ChapterLoaded
  start ambience
  show hello
  activate #pick
  on Stay: Cup
  on Go: Out

state Cup
  hide hello
  deactivate #pick
  on CupClicked: Out

state Out
  hide hello
  deactivate #pick
  sound sfx_pop
  next page
  show after
  wait 2
  then Leave

state Leave
  next chapter
)";
}

// Gives code outside this file the same suggestion text that the compiler uses, with its leading
// space, or an empty string when no name is near enough.
std::string DidYouMean(const std::string& name, const std::vector<std::string>& known) {
    return Nearest(name, known);
}

// One "file:line:column: message" per problem, each ended by a newline; a result without problems
// gives an empty text.
std::string FormatProblems(const ComicScriptResult& result, const std::string& file) {
    std::string out;
    for (const ComicScriptProblem& p : result.Problems) {
        out += file + ":" + std::to_string(p.Line) + ":" + std::to_string(p.Column) + ": " + p.Message + "\n";
    }
    return out;
}

} // namespace pw::game
