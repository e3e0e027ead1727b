#pragma once

#include "platform/core/ReadContext.h"

#include <string>
#include <vector>

namespace pw::app {

// One problem found in the content, located as precisely as the check can: the file (relative to
// the content folder), the object path inside it, and the field.
struct Problem {
    enum class Level { Error, Warning };
    Level Severity = Level::Error;
    std::string File;
    std::string Object;
    std::string Field;
    std::string Message;
    // In a file written as text of its own (a comic script): where the script wrote what the
    // problem is about; 0 when it is not known.
    int Line = 0;
    int Column = 0;
};

struct ValidationReport {
    std::vector<Problem> Problems;
    int Count(Problem::Level level) const;
};

// Checks every scene, template and data asset of a content folder: types, fields and references
// as they are read; then, through what the type descriptions say fields mean (FieldRole), the
// terms named against every language, every text against its rectangle (and a bubble's against
// its art) in every language at every text size, the machine events sent and handled, scene and
// asset names, assets no scene uses, build-list scenes the game's data never leads to, and the
// story's order of scenes against the chapter menu. The checks live in app/validate, one file per
// concern.
ValidationReport ValidateContent(const std::string& contentDir);

// "file:object:field: error: message" (the empty parts left out); "file:line:column: error:
// message" where the problem has a place in a script.
std::string FormatProblem(const Problem& problem);
// {"errors": N, "warnings": M, "problems": [{"severity", "file", "object", "field", "message"}]},
// with "line" and "column" where a problem has a place in a script.
Value ReportJson(const ValidationReport& report);

} // namespace pw::app
