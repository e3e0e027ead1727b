/*
 * Connects the comic script compiler to scene loading and localisation through two registrations
 * made during static initialisation. Loading a scene compiles the text and logs its problems;
 * ComicScriptTermTables compiles the same files separately for their terms and passes them to
 * TermTable as CSV, without logging what the compiler found.
 */
#include "game/script/ComicScript.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/loc/Localization.h"

#include <filesystem>

namespace pw::game {

namespace {

void LogProblems(const ComicScriptResult& result, const std::string& file) {
    for (const ComicScriptProblem& p : result.Problems) {
        Log::Error(file + ":" + std::to_string(p.Line) + ":" + std::to_string(p.Column) + ": " + p.Message);
    }
}

// A CSV field, quoted where it holds a separator or a quote.
std::string CsvField(const std::string& text) {
    // A text such as say "hi" becomes "say ""hi""": quotes inside are doubled, and the whole is
    // quoted once. Text without comma, quote or newline passes unchanged.
    if (text.find_first_of(",\"\n") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    for (char c : text) {
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}

// Comic scripts load wherever scene files do: play, validate, explore and hot reload read them
// through the scene manager; the terms they give in place join the term tables.
const bool g_comicFormat = [] {
    SceneManager::RegisterFormat(
        ".comic", [](const std::string& text, const std::string& name, const std::string& file) {
            ComicScriptResult result = CompileComicScript(text, name, file);
            LogProblems(result, file);
            // One problem is enough to reject the scene as a discarded value, so no half-built
            // chapter is loaded.
            return result.Problems.empty() ? result.Scene : Value(Value::value_t::discarded);
        });
    Localization::RegisterTableSource(ComicScriptTermTables);
    return true;
}();

} // namespace

std::vector<std::shared_ptr<TermTable>> ComicScriptTermTables(World& world) {
    std::vector<std::shared_ptr<TermTable>> tables;
    for (const std::string& file : world.Assets().List("scenes", ".comic")) {
        std::string text;
        if (!ReadTextFile(world.Assets().FullPath(file), text)) {
            continue;
        }
        ComicScriptResult result =
            CompileComicScript(text, std::filesystem::path(file).stem().string(), file);
        // Terms can be present even when the script has problems, since the compiler empties only
        // the scene then.
        if (result.Terms.empty()) {
            continue;
        }
        // The header is "Key" and the languages in order; each row of Terms has its cells in that
        // same order.
        std::string csv = "Key";
        for (const std::string& language : result.Languages) {
            csv += "," + CsvField(language);
        }
        csv += "\n";
        for (const std::vector<std::string>& row : result.Terms) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                csv += (i ? "," : "") + CsvField(row[i]);
            }
            csv += "\n";
        }
        auto table = std::make_shared<TermTable>();
        if (table->Parse(csv, file)) {
            tables.push_back(std::move(table));
        }
    }
    return tables;
}

} // namespace pw::game
