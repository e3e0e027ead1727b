#pragma once

#include "app/Validate.h"
#include "app/validate/ContentWalk.h"
#include "platform/core/Log.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pw {
class Object;
class TermTable;
class World;
} // namespace pw

namespace pw::app {

// The content under check, read once, and the report the checks add to. Each concern has its
// own check (Checks.h); they read the files' data through the type descriptions (ContentWalk.h).
class ContentCheck {
public:
    using Level = Problem::Level;

    explicit ContentCheck(World& world) : TheWorld(world) {}

    // A problem of a scene written as a script is given the script's line; a missing asset, the
    // nearest asset of its folder and kind.
    void Add(Level level, std::string file, std::string object, std::string field, std::string message);
    // A line logged while a file was read: "file: object: Type.Field: message" when it comes from
    // the reader, anything else from components' own checks.
    void AddLogLine(LogLevel level, const std::string& text, const std::string& currentFile);

    // Reads every JSON file of the content (scenes apart from the other assets) and the terms.
    void LoadFiles();
    void LoadTerms();

    // The translation of a term into a language; nullptr when it has none.
    const std::string* Translation(const std::string& term, const std::string& language) const;
    bool HasTerms() const { return !_tables.empty(); }
    bool KnowsTerm(const std::string& term) const;

    ValidationReport Take() { return std::move(_report); }

    World& TheWorld;
    std::vector<ContentFile> Scenes;
    std::vector<ContentFile> Assets;
    // Every language any terms file has, in the order first met.
    std::vector<std::string> Languages;
    // Whether the missing font has been reported (texts are then not measured).
    bool FontReported = false;

private:
    void SuggestAsset(Problem& problem) const;
    void Locate(Problem& problem) const;

    ValidationReport _report;
    // By file: where a script wrote the pieces of the scene it becomes (ComicScriptResult::Where).
    std::map<std::string, std::map<std::string, std::pair<int, int>>> _places;
    std::vector<std::shared_ptr<TermTable>> _tables;
};

} // namespace pw::app
