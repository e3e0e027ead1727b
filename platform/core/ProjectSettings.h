#pragma once

#include "platform/core/ReadContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// Layers, tags and the layer collision matrix from content/project.json.
struct ProjectSettings {
    // Starts with the default layers, which a project file's "layers" replace.
    ProjectSettings();
    std::vector<std::string> Layers; // by number
    std::vector<std::string> Tags;
    // Bit j of row i is set when layers i and j do not collide.
    std::uint32_t IgnoreCollision[32] = {};
    Value Data;                               // the whole file, for packages with settings of their own
    int LayerOf(std::string_view name) const; // -1 when unknown
    std::string LayerName(int layer) const;
};

// Reads the text of project.json into settings (layers, tags, collision matrix) and, when the file
// lists one, the build list. Problems are reported through rc (rc.File names the file); false if
// there was one. Settings the file leaves out keep their values.
bool ReadProjectFile(const std::string& text, ProjectSettings& settings,
                     std::optional<std::vector<std::string>>& buildList, ReadContext& rc);

} // namespace pw
