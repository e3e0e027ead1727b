#include "game/script/ComicScript.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace pw::game {

namespace {

// Comic scripts load wherever scene files do: play, validate, explore and hot reload read them
// through the scene manager.
const bool g_comicFormat = [] {
    SceneManager::RegisterFormat(
        ".comic", [](const std::string& text, const std::string& name, const std::string& file) {
            ComicScriptResult result = CompileComicScript(text, name, file);
            for (const ComicScriptProblem& p : result.Problems) {
                Log::Error(file + ":" + std::to_string(p.Line) + ":" + std::to_string(p.Column) + ": " +
                           p.Message);
            }
            return result.Problems.empty() ? result.Scene : Value(Value::value_t::discarded);
        });
    return true;
}();

} // namespace

} // namespace pw::game
