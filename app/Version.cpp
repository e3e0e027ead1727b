/*
 * Builds the --version line from PW_VERSION and PW_COMMIT, leaving out the commit part when
 * PW_COMMIT is empty.
 */
#include "app/Version.h"

#include "BuildInfo.h"

namespace pw::app {

const char* Version() {
    return PW_VERSION;
}

const char* BuildCommit() {
    return PW_COMMIT;
}

std::string VersionLine() {
    std::string line = std::string("panelworks ") + Version();
    if (*BuildCommit() != '\0') {
        line += std::string(" (commit ") + BuildCommit() + ")";
    }
    return line;
}

} // namespace pw::app
