#pragma once

#include <string>

namespace pw::app {

// Where the game's content is when no --content is given: the installed content beside the
// program (<prefix>/share/panelworks for <prefix>/bin/panelworks), else ./content as in a source
// checkout, else the checkout's content beside the build folder the program is in.
std::string FindContentFolder();

// The folders of the XDG base directory rules, each with its usual fallback under $HOME.
std::string DataFolder();  // $XDG_DATA_HOME/panelworks
std::string CacheFolder(); // $XDG_CACHE_HOME/panelworks
std::string StateFolder(); // $XDG_STATE_HOME/panelworks: the log and crash reports

// Opens the log in folder as panelworks.log, after moving the logs of earlier runs one place
// down (panelworks.1.log, ...) and dropping the oldest, so that at most keep files stay. Returns
// the log's path, or "" (with a warning) when the folder cannot be written.
std::string StartRotatedLog(const std::string& folder, int keep = 3);

} // namespace pw::app
