#include "app/validate/ContentCheck.h"

#include "game/script/ComicScript.h"

#include "platform/core/JsonText.h"
#include "platform/core/World.h"
#include "platform/loc/TermTable.h"

#include <algorithm>

namespace pw::app {

void ContentCheck::Add(Level level, std::string file, std::string object, std::string field,
                       std::string message) {
    _report.Problems.push_back(
        Problem{level, std::move(file), std::move(object), std::move(field), std::move(message)});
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
               (s.ends_with(".json") || s.ends_with(".csv") || s.ends_with(".txt"));
    };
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
        if (!data.is_discarded()) {
            Scenes.push_back(ContentFile{path, std::move(data)});
        }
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
