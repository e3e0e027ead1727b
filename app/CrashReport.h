#pragma once

#include <string>

namespace pw::app {

// A crash leaves a short report in the state folder: the signal, the program's version and the
// last lines of the log. The next start says where the report is.
class CrashReport {
public:
    // Lines of the log the report keeps, and the most characters of one line.
    static constexpr int KeptLines = 40;
    static constexpr int LineLength = 240;

    // Keeps the last log lines from now on and writes the report to folder/crash.txt when the
    // program dies of a fatal signal. Call once, early.
    static void Install(const std::string& folder);

    // A report left by an earlier run is renamed crash-<date and time>.txt (the three newest are
    // kept) and named in one warning; returns its new path, or "" when there was none.
    static std::string AnnounceEarlier(const std::string& folder);
};

// A run started from a launcher has no terminal: its log (unless logToStateFolder is false) and
// any crash report go to the state folder, where a player can find them and send them.
void KeepRunRecords(bool logToStateFolder);

} // namespace pw::app
