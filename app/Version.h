#pragma once

#include <string>

namespace pw::app {

// The release version, e.g. "1.0.0".
const char* Version();
// The commit the program was built from ("" where the build had no git checkout); a trailing
// "+changes" marks a build with uncommitted changes.
const char* BuildCommit();
// "panelworks 1.0.0 (commit 0123456789ab)", the line --version prints.
std::string VersionLine();

} // namespace pw::app
