#pragma once

#include <string>
#include <vector>

namespace pw::app {

// panelworks script --to-json FILE [--content DIR]: the scene data a comic script becomes.
int ScriptCommand(const std::vector<std::string>& args);
// panelworks new chapter NAME [--content DIR]: writes a two-panel starting script.
int NewCommand(const std::vector<std::string>& args);

} // namespace pw::app
