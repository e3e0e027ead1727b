#include "app/validate/ContentCheck.h"

#include "game/script/ComicScript.h"

#include "platform/core/JsonText.h"
#include "platform/core/World.h"
#include "platform/loc/TermTable.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace pw::app {

namespace {

// The component of a type of the object at path in a scene's data (the first of that type, as
// a script's places name it); nullptr when there is none.
const Value* FindComponent(const Value& scene, const std::string& path, const std::string& type) {
    const Value* found = nullptr;
    EachObject(scene, [&](const Value& o, const std::string& at) {
        if (found != nullptr || at != path || !o.contains("components") || !o["components"].is_array()) {
            return;
        }
        for (const Value& c : o["components"]) {
            if (Text(c, "type") == type) {
                found = &c;
                return;
            }
        }
    });
    return found;
}

// The element index of "Name[N]" at the front of text, after which from points; -1 when text
// does not start so.
int IndexAfter(const std::string& text, const std::string& name, std::size_t& from) {
    const std::string lead = name + "[";
    if (text.compare(from, lead.size(), lead) != 0) {
        return -1;
    }
    int index = -1;
    int read = 0;
    if (std::sscanf(text.c_str() + from + lead.size(), "%d]%n", &index, &read) != 1 || read == 0) {
        return -1;
    }
    from += lead.size() + static_cast<std::size_t>(read);
    return index;
}

// A script names a state of a machine by its name, a transition by its event and an action by
// its type, where the checks name them by their place in the lists
// ("StateMachine.States[1].Transitions[0].Event"): the field as the script's places name it, the
// most precise first.
std::vector<std::string> ScriptFields(const Value* scene, const std::string& object,
                                      const std::string& field) {
    const std::size_t dot = field.find('.');
    if (scene == nullptr || dot == std::string::npos) {
        return {};
    }
    const std::string type = field.substr(0, dot);
    std::size_t from = dot + 1;
    const int stateIndex = IndexAfter(field, "States", from);
    const Value* component = FindComponent(*scene, object, type);
    if (stateIndex < 0 || component == nullptr || !component->contains("States") ||
        !(*component)["States"].is_array() || stateIndex >= static_cast<int>((*component)["States"].size())) {
        return {};
    }
    const Value& state = (*component)["States"][static_cast<std::size_t>(stateIndex)];
    const std::string base = type + "." + Text(state, "Name");
    std::vector<std::string> fields;
    if (from < field.size() && field[from] == '.') {
        ++from;
        const int transition = IndexAfter(field, "Transitions", from);
        const int action = transition < 0 ? IndexAfter(field, "Actions", from) : -1;
        auto element = [&](const char* list, int index) -> const Value* {
            if (index < 0 || !state.contains(list) || !state[list].is_array() ||
                index >= static_cast<int>(state[list].size())) {
                return nullptr;
            }
            return &state[list][static_cast<std::size_t>(index)];
        };
        if (const Value* t = element("Transitions", transition)) {
            fields.push_back(base + ".on " + Text(*t, "Event"));
        } else if (const Value* a = element("Actions", action)) {
            fields.push_back(base + "." + Text(*a, "type"));
        }
    }
    fields.push_back(base);
    return fields;
}

} // namespace

void ContentCheck::Add(Level level, std::string file, std::string object, std::string field,
                       std::string message) {
    Problem p{level, std::move(file), std::move(object), std::move(field), std::move(message)};
    SuggestAsset(p);
    Locate(p);
    _report.Problems.push_back(std::move(p));
}

// A missing asset gets the nearest one of its folder and kind: by the name a script writes (a
// template or a picture without its folder), by its path in a data file.
void ContentCheck::SuggestAsset(Problem& p) const {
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
         TheWorld.Assets().List(missing.parent_path().string(), missing.extension().string())) {
        known.push_back(script ? std::filesystem::path(path).stem().string() : path);
    }
    p.Message += game::DidYouMean(script ? missing.stem().string() : missing.string(), known);
}

// A problem in a scene written as a script gets the script's line: the most precise place the
// script recorded, from the transition or the field to the component, the object and the
// objects above it.
void ContentCheck::Locate(Problem& p) const {
    auto places = _places.find(p.File);
    if (places == _places.end()) {
        return;
    }
    const Value* scene = nullptr;
    for (const ContentFile& f : Scenes) {
        if (f.Path == p.File) {
            scene = &f.Data;
        }
    }
    std::vector<std::string> keys;
    for (const std::string& field : ScriptFields(scene, p.Object, p.Field)) {
        keys.push_back(p.Object + ":" + field);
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

void ContentCheck::AddLogLine(LogLevel level, const std::string& text, const std::string& currentFile) {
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
        return s.find(' ') == std::string::npos &&
               (s.ends_with(".json") || s.ends_with(".csv") || s.ends_with(".txt") || s.ends_with(".comic"));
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
            // The scene is read more than once (for its chapter, its terms, its check): once is told.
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

void ContentCheck::LoadFiles() {
    for (const std::string& path : TheWorld.Assets().List("", ".json")) {
        std::string text;
        ReadTextFile(TheWorld.Assets().FullPath(path), text);
        std::string error;
        Value data = ParseJson(text, error);
        if (data.is_discarded()) {
            Add(Level::Error, path, "", "", error);
            continue;
        }
        ContentFile file{path, std::move(data)};
        if (path.starts_with("scenes/")) {
            Scenes.push_back(std::move(file));
        } else if (path != "project.json") {
            Assets.push_back(std::move(file));
        }
    }
    // Scenes of other formats (comic scripts) are checked as the scenes they become.
    for (const std::string& name : TheWorld.Scenes().BuildList()) {
        const std::string path = TheWorld.Scenes().ScenePath(name);
        if (path.ends_with(".json")) {
            continue;
        }
        Value data = TheWorld.Scenes().ReadSceneFile(path);
        if (data.is_discarded()) {
            continue;
        }
        if (path.ends_with(".comic")) {
            std::string text;
            ReadTextFile(TheWorld.Assets().FullPath(path), text);
            _places[path] =
                game::CompileComicScript(text, std::filesystem::path(path).stem().string(), path).Where;
        }
        Scenes.push_back(ContentFile{path, std::move(data)});
    }
}

void ContentCheck::LoadTerms() {
    for (const std::string& path : TheWorld.Assets().List("terms", ".csv")) {
        std::string text;
        ReadTextFile(TheWorld.Assets().FullPath(path), text);
        auto table = std::make_shared<TermTable>();
        table->Parse(text, path);
        for (const std::string& language : table->Languages()) {
            if (std::find(Languages.begin(), Languages.end(), language) == Languages.end()) {
                Languages.push_back(language);
            }
        }
        _tables.push_back(table);
    }
    // The terms comic scripts give in place.
    for (std::shared_ptr<TermTable>& table : game::ComicScriptTermTables(TheWorld)) {
        for (const std::string& language : table->Languages()) {
            if (std::find(Languages.begin(), Languages.end(), language) == Languages.end()) {
                Languages.push_back(language);
            }
        }
        _tables.push_back(std::move(table));
    }
}

const std::string* ContentCheck::Translation(const std::string& term, const std::string& language) const {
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

bool ContentCheck::KnowsTerm(const std::string& term) const {
    return std::any_of(_tables.begin(), _tables.end(), [&](const auto& t) { return t->HasTerm(term); });
}

} // namespace pw::app
