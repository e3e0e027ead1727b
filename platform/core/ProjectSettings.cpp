/*
 * Holds the layer table and fills the settings from the project file's JSON. Reading goes section
 * by section, and each section names itself in rc.Field so that a message points at it. Layers
 * come before collision pairs, because the pairs are looked up by name in the layers just set. A
 * bad section adds errors but does not stop the ones after it.
 */
#include "platform/core/ProjectSettings.h"

#include "platform/core/JsonText.h"
#include "platform/core/Serializer.h"

namespace pw {

namespace {
const char* const DefaultLayers[] = {"Normal", "Effects", "PointerSkip", "", "", "Screen"};
} // namespace

ProjectSettings::ProjectSettings() {
    for (const char* layer : DefaultLayers) {
        Layers.emplace_back(layer);
    }
}

int ProjectSettings::LayerOf(std::string_view name) const {
    for (std::size_t i = 0; i < Layers.size(); ++i) {
        // An empty name is unknown even though unnamed slots exist; of duplicate names, the lowest
        // number wins.
        if (!name.empty() && Layers[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string ProjectSettings::LayerName(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(Layers.size())) {
        return {};
    }
    return Layers[static_cast<std::size_t>(layer)];
}

bool ReadProjectFile(const std::string& text, ProjectSettings& settings,
                     std::optional<std::vector<std::string>>& buildList, ReadContext& rc) {
    // The context may already carry errors, so success is judged by the difference.
    const int errorsBefore = rc.ErrorCount;
    std::string parseError;
    Value data = ParseJson(text, parseError);
    if (!data.is_object()) {
        rc.Error(data.is_discarded() ? parseError : "not valid JSON: expected an object {...}");
        return false;
    }
    settings.Data = data;
    if (data.contains("layers")) {
        rc.Field = "layers";
        std::vector<std::string> layers;
        if (Serializer<std::vector<std::string>>::Read(data["layers"], layers, rc)) {
            // Layer numbers index 32 rows and shift a 32-bit mask, so a longer list is reported
            // and cut.
            if (layers.size() > 32) {
                rc.Error("at most 32 layers");
                layers.resize(32);
            }
            settings.Layers = layers;
        }
    }
    if (data.contains("tags")) {
        rc.Field = "tags";
        Serializer<std::vector<std::string>>::Read(data["tags"], settings.Tags, rc);
    }
    if (data.contains("ignoreCollisions")) {
        rc.Field = "ignoreCollisions";
        std::vector<std::vector<std::string>> pairs;
        if (Serializer<std::vector<std::vector<std::string>>>::Read(data["ignoreCollisions"], pairs, rc)) {
            for (const auto& pair : pairs) {
                int a = pair.size() == 2 ? settings.LayerOf(pair[0]) : -1;
                int b = pair.size() == 2 ? settings.LayerOf(pair[1]) : -1;
                if (a < 0 || b < 0) {
                    rc.Error("expected pairs of known layer names");
                    continue;
                }
                // Both rows are set to keep the matrix symmetric: with the default layers,
                // "Effects" (1) and "Screen" (5) set bit 5 of row 1 and bit 1 of row 5.
                settings.IgnoreCollision[a] |= 1u << b;
                settings.IgnoreCollision[b] |= 1u << a;
            }
        }
    }
    if (data.contains("buildList")) {
        rc.Field = "buildList";
        std::vector<std::string> names;
        if (Serializer<std::vector<std::string>>::Read(data["buildList"], names, rc)) {
            buildList = std::move(names);
        }
    }
    return rc.ErrorCount == errorsBefore;
}

} // namespace pw
