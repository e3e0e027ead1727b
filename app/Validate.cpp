#include "app/Validate.h"

#include "game/script/ComicScript.h"

#include "game/dialogue/DialogueBehaviour.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectReader.h"
#include "platform/core/World.h"
#include "platform/loc/LocalizedText.h"
#include "platform/loc/TermTable.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace pw::app {

namespace {

using Level = Problem::Level;

// ---- Walking the data of scene and template files.

// Calls fn for the object and every object below it, with its path from the root ("A/B/C").
void EachObject(const Value& object, const std::string& parent,
                const std::function<void(const Value&, const std::string&)>& fn) {
    if (!object.is_object()) {
        return;
    }
    const std::string path =
        (parent.empty() ? "" : parent + "/") + (object.contains("name") && object["name"].is_string()
                                                    ? object["name"].get<std::string>()
                                                    : std::string("?"));
    fn(object, path);
    if (object.contains("children") && object["children"].is_array()) {
        for (const Value& child : object["children"]) {
            EachObject(child, path, fn);
        }
    }
}

// The root objects of a scene ({"objects": [...]}) or of a template ({"object": {...}}).
std::vector<const Value*> RootsOf(const Value& data) {
    std::vector<const Value*> roots;
    if (data.contains("objects") && data["objects"].is_array()) {
        for (const Value& o : data["objects"]) {
            roots.push_back(&o);
        }
    } else if (data.contains("object") && data["object"].is_object()) {
        roots.push_back(&data["object"]);
    }
    return roots;
}

void EachComponent(const Value& data, const std::function<void(const Value&, const std::string&)>& fn) {
    for (const Value* root : RootsOf(data)) {
        EachObject(*root, "", [&](const Value& object, const std::string& path) {
            if (object.contains("components") && object["components"].is_array()) {
                for (const Value& c : object["components"]) {
                    if (c.is_object()) {
                        fn(c, path);
                    }
                }
            }
        });
    }
}

// Calls fn for every JSON object nested anywhere in value (value included).
void EachNested(const Value& value, const std::function<void(const Value&)>& fn) {
    if (value.is_object()) {
        fn(value);
        for (const auto& [key, v] : value.items()) {
            EachNested(v, fn);
        }
    } else if (value.is_array()) {
        for (const Value& v : value) {
            EachNested(v, fn);
        }
    }
}

void EachString(const Value& value, const std::function<void(const std::string&)>& fn) {
    if (value.is_string()) {
        fn(value.get<std::string>());
    } else if (value.is_object() || value.is_array()) {
        for (const auto& [key, v] : value.items()) {
            EachString(v, fn);
        }
    }
}

std::string Text(const Value& object, const char* key) {
    return object.is_object() && object.contains(key) && object[key].is_string()
               ? object[key].get<std::string>()
               : std::string();
}

std::string TypeOf(const Value& component) {
    return Text(component, "type");
}

// The first argument of a call written as a designer call ("method"/"args") or a call action
// ("Method"/"Args"), when it calls one of the operations named.
bool CallArgument(const Value& call, const std::set<std::string>& methods, std::string& type,
                  std::string& method, std::string& argument) {
    const bool designer = call.contains("method");
    method = Text(call, designer ? "method" : "Method");
    type = designer ? Text(call, "type") : (TypeOf(call) == "CallOperationAction" ? Text(call, "Type") : "");
    const char* argsKey = designer ? "args" : "Args";
    if (type.empty() || !methods.contains(method) || !call.contains(argsKey) || !call[argsKey].is_array() ||
        call[argsKey].empty() || !call[argsKey][0].is_string()) {
        return false;
    }
    argument = call[argsKey][0].get<std::string>();
    return true;
}

// Events the game's code sends to the machines it is wired to, whatever the data says: a state's
// end, a mini-game's start and end, a choice taken.
bool SentByCode(const std::string& event) {
    if (event == "FINISHED" || event == "StartExternal" || event == "EndGameExternal") {
        return true;
    }
    const std::string choice = "OptionSelect";
    return event.size() > choice.size() && event.starts_with(choice) &&
           std::all_of(event.begin() + static_cast<std::ptrdiff_t>(choice.size()), event.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

struct ContentFile {
    std::string Path;
    Value Data;
};

class Validator {
public:
    explicit Validator(World& world) : _world(world) {}

    // event: the event a problem is about, where a transition of a state handles it.
    void Add(Level level, std::string file, std::string object, std::string field, std::string message,
             const std::string& event = {}) {
        Problem p{level, std::move(file), std::move(object), std::move(field), std::move(message)};
        SuggestAsset(p);
        Locate(p, event);
        _report.Problems.push_back(std::move(p));
    }

    // A missing asset gets the nearest one of its folder and kind: by the name a script writes
    // (a template or a picture without its folder), by its path in a data file.
    void SuggestAsset(Problem& p) const {
        const std::string lead = "missing asset ";
        const std::size_t at = p.Message.find(lead);
        if (at == std::string::npos || p.Message.find(' ', at + lead.size()) != std::string::npos) {
            return;
        }
        const std::filesystem::path missing(p.Message.substr(at + lead.size()));
        if (missing.parent_path().empty()) {
            return;
        }
        const bool script = p.File.ends_with(".comic");
        std::vector<std::string> known;
        for (const std::string& path :
             _world.Assets().List(missing.parent_path().string(), missing.extension().string())) {
            known.push_back(script ? std::filesystem::path(path).stem().string() : path);
        }
        p.Message += game::DidYouMean(script ? missing.stem().string() : missing.string(), known);
    }

    // A problem in a scene written as a script gets the script's line: the most precise place
    // the script recorded, from the transition or the field to the component, the object and
    // the objects above it.
    void Locate(Problem& p, const std::string& event) const {
        auto places = _places.find(p.File);
        if (places == _places.end()) {
            return;
        }
        std::vector<std::string> keys;
        if (!event.empty() && !p.Field.empty()) {
            keys.push_back(p.Object + ":" + p.Field + ".on " + event);
        }
        for (std::string field = p.Field; !field.empty();) {
            keys.push_back(p.Object + ":" + field);
            const std::size_t dot = field.rfind('.');
            field = dot == std::string::npos ? std::string() : field.substr(0, dot);
        }
        for (std::string object = p.Object; !object.empty();) {
            keys.push_back(object);
            const std::size_t slash = object.rfind('/');
            object = slash == std::string::npos ? std::string() : object.substr(0, slash);
        }
        for (const std::string& key : keys) {
            auto at = places->second.find(key);
            if (at != places->second.end()) {
                p.Line = at->second.first;
                p.Column = at->second.second;
                return;
            }
        }
    }

    // A line logged while a file was read: "file: object: Type.Field: message" when it comes from
    // the reader, anything else from components' own checks.
    void AddLogLine(LogLevel level, const std::string& text, const std::string& currentFile) {
        if (level != LogLevel::Error && level != LogLevel::Warning) {
            return;
        }
        const Level severity = level == LogLevel::Error ? Level::Error : Level::Warning;
        std::vector<std::string> parts;
        std::size_t from = 0;
        while (parts.size() < 3) {
            std::size_t at = text.find(": ", from);
            if (at == std::string::npos) {
                break;
            }
            parts.push_back(text.substr(from, at - from));
            from = at + 2;
        }
        auto isFile = [](const std::string& s) {
            return s.find(' ') == std::string::npos && (s.ends_with(".json") || s.ends_with(".csv") ||
                                                        s.ends_with(".txt") || s.ends_with(".comic"));
        };
        // "file:line:column: message" from a script's compiler keeps its place.
        if (!parts.empty()) {
            const std::size_t first = parts[0].find(':');
            int line = 0;
            int column = 0;
            char end = 0;
            if (first != std::string::npos && isFile(parts[0].substr(0, first)) &&
                std::sscanf(parts[0].c_str() + first + 1, "%d:%d%c", &line, &column, &end) == 2) {
                Problem p{severity, parts[0].substr(0, first), "", "", text.substr(parts[0].size() + 2)};
                p.Line = line;
                p.Column = column;
                // The scene is read more than once (to find its chapter, to check it): once is told.
                const bool told =
                    std::any_of(_report.Problems.begin(), _report.Problems.end(), [&](const Problem& q) {
                        return q.File == p.File && q.Line == p.Line && q.Column == p.Column &&
                               q.Message == p.Message;
                    });
                if (!told) {
                    _report.Problems.push_back(std::move(p));
                }
                return;
            }
        }
        // "file:line: message" from the terms reader keeps its line with the file.
        std::size_t colon = parts.empty() ? std::string::npos : parts[0].rfind(':');
        if (colon != std::string::npos && isFile(parts[0].substr(0, colon)) &&
            parts[0].find_first_not_of("0123456789", colon + 1) == std::string::npos) {
            Add(severity, parts[0], "", "", text.substr(parts[0].size() + 2));
            return;
        }
        if (parts.size() >= 2 && isFile(parts[0])) {
            std::string object = parts[1] == "<root>" ? std::string() : parts[1];
            std::string field;
            std::size_t messageFrom = parts[0].size() + parts[1].size() + 4;
            if (parts.size() == 3 && parts[2].find(' ') == std::string::npos &&
                parts[2].find('.') != std::string::npos) {
                field = parts[2];
                messageFrom += parts[2].size() + 2;
            }
            Add(severity, parts[0], object, field, text.substr(std::min(messageFrom, text.size())));
            return;
        }
        Add(severity, currentFile, "", "", text);
    }

    void LoadFiles() {
        for (const std::string& path : _world.Assets().List("", ".json")) {
            std::string text;
            ReadTextFile(_world.Assets().FullPath(path), text);
            Value data = Value::parse(text, nullptr, false);
            if (data.is_discarded()) {
                Add(Level::Error, path, "", "", "not valid JSON");
                continue;
            }
            ContentFile file{path, std::move(data)};
            if (path.starts_with("scenes/")) {
                _scenes.push_back(std::move(file));
            } else if (path != "project.json") {
                _assets.push_back(std::move(file));
            }
        }
        // Scenes of other formats (comic scripts) are checked as the scenes they become.
        for (const std::string& name : _world.Scenes().BuildList()) {
            const std::string path = _world.Scenes().ScenePath(name);
            if (path.ends_with(".json")) {
                continue;
            }
            Value data = _world.Scenes().ReadSceneFile(path);
            if (data.is_discarded()) {
                continue;
            }
            if (path.ends_with(".comic")) {
                std::string text;
                ReadTextFile(_world.Assets().FullPath(path), text);
                _places[path] =
                    game::CompileComicScript(text, std::filesystem::path(path).stem().string(), path).Where;
            }
            _scenes.push_back(ContentFile{path, std::move(data)});
        }
    }

    // ---- Terms.

    void LoadTerms() {
        for (const std::string& path : _world.Assets().List("terms", ".csv")) {
            std::string text;
            ReadTextFile(_world.Assets().FullPath(path), text);
            auto table = std::make_shared<TermTable>();
            table->Parse(text, path);
            for (const std::string& language : table->Languages()) {
                if (std::find(_languages.begin(), _languages.end(), language) == _languages.end()) {
                    _languages.push_back(language);
                }
            }
            _tables.push_back(table);
        }
        // The terms comic scripts give in place.
        for (std::shared_ptr<TermTable>& table : game::ComicScriptTermTables(_world)) {
            _tables.push_back(std::move(table));
        }
    }

    // The translation of a term into a language; nullptr when it has none.
    const std::string* Translation(const std::string& term, const std::string& language) const {
        for (const auto& table : _tables) {
            int index = table->LanguageIndex(language);
            if (index >= 0) {
                if (const std::string* text = table->Find(term, index)) {
                    return text;
                }
            }
        }
        return nullptr;
    }

    void CheckTerm(const std::string& term, const std::string& file, const std::string& object,
                   const std::string& field) {
        if (term.empty() || _tables.empty()) {
            return;
        }
        const bool known =
            std::any_of(_tables.begin(), _tables.end(), [&](const auto& t) { return t->HasTerm(term); });
        if (!known) {
            Add(Level::Error, file, object, field, "no term \"" + term + "\" in the terms");
            return;
        }
        for (const std::string& language : _languages) {
            if (Translation(term, language) == nullptr) {
                Add(Level::Error, file, object, field, "term \"" + term + "\" has no " + language + " text");
            }
        }
    }

    void CheckTerms() {
        static const std::set<std::string> termOperations = {"SetLocalizedId", "SetTerm"};
        auto checkCalls = [&](const Value& value, const std::string& file, const std::string& object,
                              const std::string& where) {
            EachNested(value, [&](const Value& call) {
                std::string type;
                std::string method;
                std::string term;
                if (CallArgument(call, termOperations, type, method, term)) {
                    CheckTerm(term, file, object, where + ": " + type + "." + method);
                }
            });
        };
        auto checkFile = [&](const ContentFile& f) {
            EachComponent(f.Data, [&](const Value& c, const std::string& path) {
                const std::string type = TypeOf(c);
                if (type == "LocalizedText") {
                    CheckTerm(Text(c, "Term"), f.Path, path, "LocalizedText.Term");
                }
                checkCalls(c, f.Path, path, type);
            });
        };
        for (const ContentFile& f : _scenes) {
            checkFile(f);
        }
        for (const ContentFile& f : _assets) {
            checkFile(f);
            if (TypeOf(f.Data) != "ChapterMenu" || !f.Data.contains("Chapters") ||
                !f.Data["Chapters"].is_array()) {
                continue;
            }
            for (std::size_t i = 0; i < f.Data["Chapters"].size(); ++i) {
                const Value& chapter = f.Data["Chapters"][i];
                const std::string at = "ChapterMenu.Chapters[" + std::to_string(i) + "]";
                CheckTerm(Text(chapter, "Name"), f.Path, "", at + ".Name");
                if (chapter.contains("SubChapters") && chapter["SubChapters"].is_array()) {
                    for (std::size_t j = 0; j < chapter["SubChapters"].size(); ++j) {
                        CheckTerm(Text(chapter["SubChapters"][j], "Name"), f.Path, "",
                                  at + ".SubChapters[" + std::to_string(j) + "].Name");
                    }
                }
            }
        }
    }

    // ---- Bubble text, laid out as drawn.

    void CheckBubbles(const std::string& file, const std::vector<Object*>& roots) {
        for (Object* root : roots) {
            for (game::DialogueBehaviour* bubble : root->GetAllInChildren<game::DialogueBehaviour>(true)) {
                RichText* text = bubble->GetObject().GetInChildren<RichText>(true);
                if (text == nullptr) {
                    continue;
                }
                if (!_world.Get<Fonts>().HasFont()) {
                    if (!_fontReported) {
                        _fontReported = true;
                        Add(Level::Warning, file, "", "",
                            "no font could be read: bubble texts are not measured");
                    }
                    return;
                }
                const std::string object = bubble->GetObject().Path();
                LocalizedText* localized = text->GetObject().Get<LocalizedText>();
                if (localized != nullptr && !localized->GetTerm().empty()) {
                    for (const std::string& language : _languages) {
                        if (const std::string* translation = Translation(localized->GetTerm(), language)) {
                            CheckFit(*text, *translation, file, object, language);
                        }
                    }
                } else if (!text->GetText().empty()) {
                    CheckFit(*text, text->GetText(), file, object, "");
                }
            }
        }
    }

    void CheckFit(RichText& field, const std::string& content, const std::string& file,
                  const std::string& object, const std::string& language) {
        const RectArea rect = field.GetRect();
        TextLayoutSettings settings{field.Alignment, field.WordWrap, field.LineSpacing};
        TextLayout layout = TextLayout::Build(
            _world.Get<Fonts>(), TextMarkup::Parse(content, field.FontSize, field.Color), rect, settings);
        const float slack = 0.5f;
        int overflow = 0;
        const int lines = static_cast<int>(layout.LineWidths.size());
        int fittingLines = lines;
        if (layout.Size.y > rect.Height + slack && lines > 0) {
            const float lineHeight = layout.Size.y / static_cast<float>(lines);
            fittingLines = static_cast<int>(std::floor((rect.Height + slack) / lineHeight));
        }
        for (const LaidOutChar& c : layout.Chars) {
            const bool below = c.Line >= fittingLines;
            const bool beside = !field.WordWrap &&
                                layout.LineWidths[static_cast<std::size_t>(c.Line)] > rect.Width + slack &&
                                c.Pen.x + c.Advance > rect.X + rect.Width + slack;
            if ((below || beside) && c.Style.Code != U' ' && c.Style.Code != U'\n') {
                ++overflow;
            }
        }
        if (overflow > 0) {
            Add(Level::Error, file, object, field.GetObject().Name() + ".RichText",
                (language.empty() ? std::string("the text") : "the " + language + " text") +
                    " overflows its bubble by " + std::to_string(overflow) + " character(s): it needs " +
                    std::to_string(lines) + " line(s), the bubble has room for " +
                    std::to_string(fittingLines));
        }
    }

    // ---- Machine events.

    struct Machine {
        std::string File;
        std::string Object;
        std::string Name;
        std::map<std::string, std::string> Handled; // event -> where (state name)
    };
    struct Sent {
        std::string File;
        std::string Object;
        std::string Field;
        std::string Event;
        std::string Target; // machine key ("file|object path"); empty: broadcast
    };

    void CheckEvents() {
        std::map<std::string, Machine> machines;
        std::vector<Sent> sent;
        std::map<std::string, std::set<std::string>> otherStrings; // file -> strings outside transitions
        auto collect = [&](const ContentFile& f) {
            std::map<std::string, std::string> idToPath;
            for (const Value* root : RootsOf(f.Data)) {
                EachObject(*root, "", [&](const Value& o, const std::string& path) {
                    if (o.contains("id") && o["id"].is_string()) {
                        idToPath["#" + o["id"].get<std::string>()] = path;
                    }
                });
            }
            auto resolve = [&](const Value& ref, const std::string& own) -> std::string {
                if (ref.is_null() || (ref.is_string() && ref.get<std::string>().empty())) {
                    return own;
                }
                std::string text = ref.is_string() ? ref.get<std::string>() : Text(ref, "object");
                if (text.starts_with("#")) {
                    auto it = idToPath.find(text);
                    return it != idToPath.end() ? f.Path + "|" + it->second : std::string("?");
                }
                return text.empty() ? std::string("?") : f.Path + "|" + text;
            };
            EachComponent(f.Data, [&](const Value& c, const std::string& path) {
                const std::string type = TypeOf(c);
                const std::string own = f.Path + "|" + path;
                auto send = [&](const std::string& field, const std::string& event,
                                const std::string& target) {
                    if (!event.empty() && target != "?") {
                        sent.push_back(Sent{f.Path, path, field, event, target});
                    }
                };
                if (type == "StateMachine") {
                    Machine& m = machines[own];
                    m.File = f.Path;
                    m.Object = path;
                    m.Name = Text(c, "Name").empty() ? path : Text(c, "Name");
                    auto handle = [&](const Value& transitions, const std::string& state) {
                        if (!transitions.is_array()) {
                            return;
                        }
                        for (const Value& t : transitions) {
                            if (!Text(t, "Event").empty()) {
                                m.Handled.emplace(Text(t, "Event"), state);
                            }
                        }
                    };
                    if (c.contains("GlobalTransitions")) {
                        handle(c["GlobalTransitions"], "global transitions");
                    }
                    if (c.contains("States") && c["States"].is_array()) {
                        for (const Value& state : c["States"]) {
                            if (state.contains("Transitions")) {
                                handle(state["Transitions"], Text(state, "Name"));
                            }
                            if (!state.contains("Actions") || !state["Actions"].is_array()) {
                                continue;
                            }
                            for (const Value& a : state["Actions"]) {
                                const std::string kind = TypeOf(a);
                                const std::string field = "StateMachine." + Text(state, "Name") + "." + kind;
                                if (kind == "WaitAction") {
                                    send(field, Text(a, "Event"), own);
                                } else if (kind == "SendEventAction") {
                                    send(field, Text(a, "Event"), resolve(a.value("Target", Value()), own));
                                } else if (kind == "BroadcastEventAction") {
                                    send(field, Text(a, "Event"), "");
                                } else if (kind == "TweenValueAction") {
                                    send(field, Text(a, "FinishEvent"), own);
                                } else if (kind == "ArriveAtStep" || kind == "EnterStepRange" ||
                                           kind == "ExitStepRange") {
                                    send(field, Text(a, "machineEvent"), own);
                                }
                            }
                        }
                    }
                } else if (type == "ClickableObject") {
                    send("ClickableObject.ExternalEventName", Text(c, "ExternalEventName"),
                         resolve(c.value("ExternalStateMachine", Value()), "?"));
                } else if (type == "MultiPathController") {
                    send("MultiPathController.CompleteStateMachine", "EndGameExternal",
                         resolve(c.value("CompleteStateMachine", Value()), "?"));
                } else if (type == "OnDragReleaseCollision") {
                    send("OnDragReleaseCollision._externalStateMachine", "OptionSelect1",
                         resolve(c.value("_externalStateMachine", Value()), "?"));
                } else if (type == "LanguageSelector") {
                    send("LanguageSelector.ExternalStateMachine", "StartExternal",
                         resolve(c.value("ExternalStateMachine", Value()), "?"));
                }
                // Calls written in data: a machine's own operations, and the global send.
                EachNested(c, [&](const Value& call) {
                    std::string callType;
                    std::string method;
                    std::string event;
                    if (!CallArgument(call, {"SendEvent", "BroadcastEvent"}, callType, method, event)) {
                        return;
                    }
                    const bool designer = call.contains("method");
                    if (callType == "StateMachine" && method == "SendEvent") {
                        send(type + "." + method, event,
                             resolve(call.value(designer ? "target" : "Target", Value()), own));
                    } else if ((callType == "StateMachine" && method == "BroadcastEvent") ||
                               (callType == "SendGlobalEvent" && method == "SendEvent")) {
                        send(type + "." + method, event, "");
                    }
                });
            });
            // Strings that may name an event for a sender this check does not know.
            std::set<std::string>& strings = otherStrings[f.Path];
            EachNested(f.Data, [&](const Value& o) {
                for (const auto& [key, v] : o.items()) {
                    if (v.is_string() && !(key == "Event" && o.contains("To"))) {
                        strings.insert(v.get<std::string>());
                    }
                }
            });
        };
        for (const ContentFile& f : _scenes) {
            collect(f);
        }
        for (const ContentFile& f : _assets) {
            collect(f);
        }

        std::vector<std::string> everyHandled;
        for (const auto& [key, m] : machines) {
            for (const auto& [event, state] : m.Handled) {
                everyHandled.push_back(event);
            }
        }
        auto handledBy = [](const Machine& m) {
            std::vector<std::string> events;
            for (const auto& [event, state] : m.Handled) {
                events.push_back(event);
            }
            return events;
        };
        std::set<std::string> broadcast;
        for (const Sent& s : sent) {
            if (s.Target.empty()) {
                broadcast.insert(s.Event);
            }
        }
        std::map<std::string, std::set<std::string>> sentTo; // machine key -> events
        for (const Sent& s : sent) {
            if (s.Target.empty()) {
                const bool handled = std::any_of(machines.begin(), machines.end(), [&](const auto& m) {
                    return m.second.Handled.contains(s.Event);
                });
                if (!handled) {
                    Add(Level::Warning, s.File, s.Object, s.Field,
                        "event \"" + s.Event + "\" is sent to every machine, but no machine handles it" +
                            game::DidYouMean(s.Event, everyHandled));
                }
                continue;
            }
            sentTo[s.Target].insert(s.Event);
            auto machine = machines.find(s.Target);
            if (machine == machines.end()) {
                continue; // not a machine: the reader reports a reference of the wrong kind
            }
            if (!machine->second.Handled.contains(s.Event) && s.Event != "FINISHED") {
                Add(Level::Warning, s.File, s.Object, s.Field,
                    "event \"" + s.Event + "\" is sent to machine " + machine->second.Name +
                        ", but none of its states handles it" +
                        game::DidYouMean(s.Event, handledBy(machine->second)));
            }
        }
        for (const auto& [key, m] : machines) {
            for (const auto& [event, state] : m.Handled) {
                if (SentByCode(event) || sentTo[key].contains(event) || broadcast.contains(event) ||
                    otherStrings[m.File].contains(event)) {
                    continue;
                }
                std::vector<std::string> sentHere(sentTo[key].begin(), sentTo[key].end());
                sentHere.insert(sentHere.end(), broadcast.begin(), broadcast.end());
                Add(Level::Warning, m.File, m.Object, "StateMachine." + state,
                    "machine " + m.Name + " handles event \"" + event + "\", but nothing sends it" +
                        game::DidYouMean(event, sentHere),
                    event);
            }
        }
    }

    // ---- Story steps that never come: states no transition leads to, steps past the strip's end.

    void CheckSteps() {
        for (const ContentFile& f : _scenes) {
            // The step listeners listen to their scene's sequencer.
            int steps = -1;
            int sequencers = 0;
            EachComponent(f.Data, [&](const Value& c, const std::string&) {
                if (TypeOf(c) == "StepSequencer") {
                    ++sequencers;
                    steps = c.contains("Steps") && c["Steps"].is_array() ? static_cast<int>(c["Steps"].size())
                                                                         : 0;
                }
            });
            EachComponent(f.Data, [&](const Value& c, const std::string& path) {
                if (TypeOf(c) != "StateMachine" || !c.contains("States") || !c["States"].is_array()) {
                    return;
                }
                const std::string machine = Text(c, "Name").empty() ? path : Text(c, "Name");
                std::map<std::string, const Value*> states;
                for (const Value& state : c["States"]) {
                    if (!Text(state, "Name").empty()) {
                        states.emplace(Text(state, "Name"), &state);
                    }
                }
                std::set<std::string> reached;
                std::vector<std::string> todo;
                auto reach = [&](const Value& transitions) {
                    if (!transitions.is_array()) {
                        return;
                    }
                    for (const Value& t : transitions) {
                        if (states.contains(Text(t, "To")) && reached.insert(Text(t, "To")).second) {
                            todo.push_back(Text(t, "To"));
                        }
                    }
                };
                std::string start = Text(c, "StartState");
                if (start.empty() && !c["States"].empty()) {
                    start = Text(c["States"][0], "Name");
                }
                if (!states.contains(start)) {
                    return; // the machine's own check reports a missing start state
                }
                reached.insert(start);
                todo.push_back(start);
                reach(c.value("GlobalTransitions", Value()));
                while (!todo.empty()) {
                    const Value* state = states[todo.back()];
                    todo.pop_back();
                    reach(state->value("Transitions", Value()));
                }
                for (const Value& state : c["States"]) {
                    const std::string name = Text(state, "Name");
                    if (!name.empty() && !reached.contains(name)) {
                        Add(Level::Warning, f.Path, path, "StateMachine." + name,
                            "machine " + machine + ": state " + name +
                                " is never reached: no transition from " + start + " leads to it");
                    }
                    if (sequencers != 1 || !state.contains("Actions") || !state["Actions"].is_array()) {
                        continue;
                    }
                    for (const Value& a : state["Actions"]) {
                        if (TypeOf(a) != "ArriveAtStep" || !a.contains("step") ||
                            !a["step"].is_number_integer()) {
                            continue;
                        }
                        const int step = a["step"].get<int>();
                        if (step < 0 || step >= steps) {
                            Add(Level::Warning, f.Path, path, "StateMachine." + name + ".ArriveAtStep",
                                "machine " + machine + ": state " + name + " waits for step " +
                                    std::to_string(step) + ", but the strip's steps are 0 to " +
                                    std::to_string(steps - 1) + ": the story never arrives there");
                        }
                    }
                }
            });
        }
    }

    // ---- Assets no scene uses, scenes nothing leads to.

    void CheckUse() {
        std::map<std::string, const ContentFile*> assets;
        for (const ContentFile& f : _assets) {
            assets[f.Path] = &f;
        }
        std::map<std::string, const ContentFile*> scenes;
        for (const ContentFile& f : _scenes) {
            scenes[f.Path] = &f;
        }
        // Calls onString with every string of the data and of the assets it names (an asset by
        // its path, a mixer group by "path#group"), transitively, each asset once.
        auto closure = [&](const Value& start, std::set<std::string>& seen,
                           const std::function<void(const std::string&)>& onString) {
            std::vector<const Value*> todo = {&start};
            while (!todo.empty()) {
                const Value* data = todo.back();
                todo.pop_back();
                EachString(*data, [&](const std::string& s) {
                    onString(s);
                    const std::string path = s.substr(0, s.find('#'));
                    auto asset = assets.find(path);
                    if (asset != assets.end() && seen.insert(path).second) {
                        todo.push_back(&asset->second->Data);
                    }
                });
            }
        };
        std::set<std::string> used;
        for (const ContentFile& f : _scenes) {
            closure(f.Data, used, [](const std::string&) {});
        }
        // The project's own settings name assets too (the world material).
        std::string projectText;
        ReadTextFile(_world.Assets().FullPath("project.json"), projectText);
        const Value project = Value::parse(projectText, nullptr, false);
        if (!project.is_discarded()) {
            closure(project, used, [](const std::string&) {});
        }
        for (const ContentFile& f : _assets) {
            if (!used.contains(f.Path)) {
                Add(Level::Warning, f.Path, "", "", "no scene uses this asset");
            }
        }

        // The game starts in the first scene of the build list; a scene leads to the scenes its
        // data or its assets (the scene catalogue, the chapter menu) name.
        const std::vector<std::string>& buildList = _world.Scenes().BuildList();
        std::set<std::string> reached;
        std::vector<std::string> queue;
        auto reach = [&](const std::string& name) {
            if (std::find(buildList.begin(), buildList.end(), name) != buildList.end() &&
                scenes.contains(_world.Scenes().ScenePath(name)) && reached.insert(name).second) {
                queue.push_back(name);
            }
        };
        if (!buildList.empty()) {
            reach(buildList.front());
            // Chapters that place themselves join the scene catalogue and the chapter menu.
            for (const auto& [name, header] : _world.Scenes().ChapterHeaders()) {
                reach(name);
            }
        }
        while (!queue.empty()) {
            const std::string name = queue.back();
            queue.pop_back();
            const Value& data = scenes[_world.Scenes().ScenePath(name)]->Data;
            std::set<std::string> seen;
            closure(data, seen, reach);
            // GoToNextScene loads the scene after its own in the build list.
            bool next = false;
            EachComponent(data, [&](const Value& c, const std::string&) {
                next = next || TypeOf(c) == "GoToNextScene";
            });
            auto at = std::find(buildList.begin(), buildList.end(), name);
            if (next && at != buildList.end() && at + 1 != buildList.end()) {
                reach(*(at + 1));
            }
        }
        for (const std::string& name : buildList) {
            if (!reached.contains(name) && scenes.contains(_world.Scenes().ScenePath(name))) {
                Add(Level::Warning, "project.json", "", "buildList",
                    "scene " + name + " is in the build list, but nothing in the game's data leads to it");
            }
        }
    }

    // ---- The chapter order: the end of a chapter loads the one after it in GameplayScenes.

    void CheckChapterOrder() {
        auto sceneName = [](const Value& entry) {
            return entry.is_string() ? entry.get<std::string>() : Text(entry, "m_SceneName");
        };
        for (const ContentFile& f : _assets) {
            if (TypeOf(f.Data) != "SceneData" || !f.Data.contains("GameplayScenes") ||
                !f.Data["GameplayScenes"].is_array()) {
                continue;
            }
            const Value& chapters = f.Data["GameplayScenes"];
            std::map<std::string, std::size_t> first;
            for (std::size_t i = 0; i < chapters.size(); ++i) {
                const std::string name = sceneName(chapters[i]);
                if (name.empty()) {
                    continue;
                }
                auto [at, added] = first.emplace(name, i);
                if (added) {
                    continue;
                }
                // The game finds a chapter by its first place, so a second one loops.
                if (at->second + 1 == i) {
                    Add(Level::Error, f.Path, "", "GameplayScenes",
                        "scene " + name + " leads to itself: its end loads " + name + " again");
                } else {
                    Add(Level::Error, f.Path, "", "GameplayScenes",
                        "scene " + name + " is listed twice (entries " + std::to_string(at->second) +
                            " and " + std::to_string(i) +
                            "): the chapters from its first place repeat without end");
                }
            }
        }
    }

    ValidationReport Take() { return std::move(_report); }

    const std::vector<std::string>& Languages() const { return _languages; }

private:
    World& _world;
    ValidationReport _report;
    std::vector<ContentFile> _scenes;
    std::vector<ContentFile> _assets;
    std::vector<std::shared_ptr<TermTable>> _tables;
    std::vector<std::string> _languages;
    // By file: where a script wrote the pieces of the scene it becomes.
    std::map<std::string, std::map<std::string, std::pair<int, int>>> _places;
    bool _fontReported = false;

public:
    const std::vector<ContentFile>& Scenes() const { return _scenes; }
    const std::vector<ContentFile>& Assets() const { return _assets; }
};

} // namespace

int ValidationReport::Count(Problem::Level level) const {
    return static_cast<int>(std::count_if(Problems.begin(), Problems.end(),
                                          [level](const Problem& p) { return p.Severity == level; }));
}

ValidationReport ValidateContent(const std::string& contentDir) {
    WorldOptions wo;
    wo.ContentDir = contentDir;
    wo.FixedFrameTime = 1.0 / 60.0;
    wo.Development = true; // objects for development builds only are checked too
    World world(wo);
    Validator v(world);
    std::string currentFile;
    // What the reading logs becomes problems of the report; it is not printed twice.
    Log::SetConsole(false);
    int sink = Log::AddSink(
        [&](LogLevel level, std::string_view text) { v.AddLogLine(level, std::string(text), currentFile); });
    if (!std::filesystem::exists(contentDir + "/project.json")) {
        v.Add(Level::Error, "project.json", "", "", "missing");
    }
    currentFile = "project.json";
    world.LoadProject();
    if (world.Scenes().BuildList().empty()) {
        v.Add(Level::Error, "project.json", "", "buildList", "the build list is empty");
    }
    for (const std::string& name : world.Scenes().BuildList()) {
        if (!std::filesystem::exists(world.Assets().FullPath(world.Scenes().ScenePath(name)))) {
            v.Add(Level::Error, "project.json", "", "buildList",
                  "scene " + name + " has no file " + world.Scenes().ScenePath(name));
        }
    }
    v.LoadFiles();
    v.LoadTerms();

    // Reading builds the objects, which reports bad types, fields and references.
    Scene* scratch = world.Scenes().Create("Validate");
    for (const ContentFile& f : v.Scenes()) {
        currentFile = f.Path;
        if (!f.Data.is_object() || !f.Data.contains("objects")) {
            v.Add(Level::Error, f.Path, "", "", "not a scene file ({\"objects\": [...]})");
            continue;
        }
        ObjectReader reader(world, f.Path);
        std::vector<Object*> roots = reader.ReadObjects(f.Data["objects"], scratch, nullptr);
        reader.Finish(false);
        for (Object* root : roots) {
            for (Component* c : root->GetAllInChildren<Component>(true)) {
                c->OnValidate();
            }
        }
        v.CheckBubbles(f.Path, roots);
        for (Object* root : roots) {
            world.DestroyImmediate(root);
        }
    }
    for (const ContentFile& f : v.Assets()) {
        currentFile = f.Path;
        std::shared_ptr<Asset> asset = world.Assets().Load(f.Path, nullptr);
        auto* templ = dynamic_cast<Template*>(asset.get());
        if (templ == nullptr) {
            continue;
        }
        ObjectReader reader(world, f.Path);
        Object* root = reader.ReadObject(templ->Data, scratch, nullptr);
        reader.Finish(false);
        if (root != nullptr) {
            v.CheckBubbles(f.Path, {root});
            world.DestroyImmediate(root);
        }
    }
    currentFile.clear();
    Log::RemoveSink(sink);
    Log::SetConsole(true);

    v.CheckTerms();
    v.CheckEvents();
    v.CheckSteps();
    v.CheckUse();
    v.CheckChapterOrder();
    return v.Take();
}

std::string FormatProblem(const Problem& p) {
    std::string where = p.File;
    if (p.Line > 0) {
        where += ":" + std::to_string(p.Line) + ":" + std::to_string(p.Column);
    }
    for (const std::string* part : {&p.Object, &p.Field}) {
        if (!part->empty() && p.Line == 0) {
            where += (where.empty() ? "" : ":") + *part;
        }
    }
    return (where.empty() ? std::string() : where + ": ") +
           (p.Severity == Problem::Level::Error ? "error: " : "warning: ") + p.Message;
}

Value ReportJson(const ValidationReport& report) {
    Value problems = Value::array();
    for (const Problem& p : report.Problems) {
        Value problem{{"severity", p.Severity == Problem::Level::Error ? "error" : "warning"},
                      {"file", p.File},
                      {"object", p.Object},
                      {"field", p.Field},
                      {"message", p.Message}};
        if (p.Line > 0) {
            problem["line"] = p.Line;
            problem["column"] = p.Column;
        }
        problems.push_back(std::move(problem));
    }
    return {{"errors", report.Count(Problem::Level::Error)},
            {"warnings", report.Count(Problem::Level::Warning)},
            {"problems", problems}};
}

} // namespace pw::app
