#pragma once

#include "platform/core/ReadContext.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pw {
class TermTable;
class World;
} // namespace pw

namespace pw::game {

// A chapter written as a comic script (a .comic file under scenes/, docs/screenplay.md): the
// chapter's header, its cast, panels, the strip of steps, bubbles and the story's states, in
// indented lines. It becomes the same scene data a scene file holds ({"objects": [...]}), with
// the chapter's header kept beside it under "chapter".
struct ComicScriptProblem {
    int Line = 0;
    int Column = 0;
    std::string Message;
};

struct ComicScriptResult {
    Value Scene; // {"objects": [...], "chapter": {...}}; null when it failed
    std::vector<ComicScriptProblem> Problems;
    // Terms the script gives in place: {"Key": ..., "English": ..., "French": ...} in file order.
    std::vector<std::vector<std::string>> Terms;
    std::vector<std::string> Languages{"English", "French"};
    // Where the script wrote each piece of the scene, as {line, column}: "PATH" for an object (its
    // names from the root, "Bubbles/hello"), "PATH:Type" for its first component of a type,
    // "Strip:StateMachine.STATE" for a state of the story, ".on EVENT" after it for one of its
    // transitions and ".ActionType" for its first action of a type.
    std::map<std::string, std::pair<int, int>> Where;
};

// Turns a script's text into scene data. name is the scene's name (the file's stem); file is the
// path named in problems. Names of art are checked against the content folder when it is given.
ComicScriptResult CompileComicScript(const std::string& text, const std::string& name,
                                     const std::string& file, const std::string& contentDir = {});

// The term tables of the terms the content's comic scripts give in place, one a script.
std::vector<std::shared_ptr<TermTable>> ComicScriptTermTables(World& world);

// " (did you mean "NAME"?)" with the known name nearest to name, when one is near enough; empty
// when none is.
std::string DidYouMean(const std::string& name, const std::vector<std::string>& known);

// "file:line:column: message" for each problem.
std::string FormatProblems(const ComicScriptResult& result, const std::string& file);

// The starting script that `panelworks new chapter NAME` writes: two panels, a bubble, a
// choice and a prop to click.
std::string NewChapterScript(const std::string& name);

} // namespace pw::game
