// References: assets no scene uses, and the scenes and assets that fields name by text.
#include "app/validate/Checks.h"

#include "platform/core/NearestName.h"
#include "platform/core/World.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace pw::app {

namespace {

using Level = Problem::Level;

} // namespace

void CheckReferences(ContentCheck& check) {
    World& world = check.TheWorld;
    std::map<std::string, const ContentFile*> assets;
    for (const ContentFile& f : check.Assets) {
        assets[f.Path] = &f;
    }
    // Every text of the data and of the assets it names (an asset by its path, a mixer group by
    // "path#group"), transitively, each asset once.
    auto closure = [&](const Value& start, std::set<std::string>& seen) {
        std::vector<const Value*> todo = {&start};
        while (!todo.empty()) {
            const Value* data = todo.back();
            todo.pop_back();
            EachString(*data, [&](const std::string& s) {
                const std::string path = s.substr(0, s.find('#'));
                auto asset = assets.find(path);
                if (asset != assets.end() && seen.insert(path).second) {
                    todo.push_back(&asset->second->Data);
                }
            });
        }
    };
    std::set<std::string> used;
    for (const ContentFile& f : check.Scenes) {
        closure(f.Data, used);
    }
    // The project's own settings name assets too (the world material).
    std::string projectText;
    ReadTextFile(world.Assets().FullPath("project.json"), projectText);
    const Value project = Value::parse(projectText, nullptr, false);
    if (!project.is_discarded()) {
        closure(project, used);
    }
    for (const ContentFile& f : check.Assets) {
        if (!used.contains(f.Path)) {
            check.Add(Level::Warning, f.Path, "", "", "no scene uses this asset");
        }
    }

    // Scenes and assets named by text, where the descriptions say a field names one.
    const std::vector<std::string>& buildList = world.Scenes().BuildList();
    auto named = [&](const ContentFile& f) {
        WalkRoles(f, [&](const RoleSite& site) {
            std::string text =
                site.Data.is_string() ? site.Data.get<std::string>() : Text(site.Data, "m_SceneName");
            if (text.empty()) {
                return;
            }
            if (site.Role.What == FieldRole::Kind::Scene &&
                std::find(buildList.begin(), buildList.end(), text) == buildList.end()) {
                check.Add(Level::Error, f.Path, site.Object, site.Field,
                          "no scene " + text + " in the build list" + DidYouMean(text, buildList));
            } else if (site.Role.What == FieldRole::Kind::Asset &&
                       !std::filesystem::exists(world.Assets().FullPath(text))) {
                check.Add(Level::Error, f.Path, site.Object, site.Field, "no asset file " + text);
            }
        });
    };
    for (const ContentFile& f : check.Scenes) {
        named(f);
    }
    for (const ContentFile& f : check.Assets) {
        named(f);
    }
}

} // namespace pw::app
