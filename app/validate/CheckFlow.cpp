// Flow and chapters: which scenes the game reaches, the story's order of scenes, and the chapter
// menu against that order.
#include "app/validate/Checks.h"

#include "platform/core/World.h"

#include <algorithm>
#include <map>
#include <set>

namespace pw::app {

namespace {

using Level = Problem::Level;

std::string SceneName(const Value& entry) {
    return entry.is_string() ? entry.get<std::string>() : Text(entry, "m_SceneName");
}

// The game starts in the first scene of the build list; a scene leads to the scenes its data or
// its assets (the scene catalogue, the chapter menu) name, and a type described as leading to the
// next scene to the one after it in the build list.
void CheckReach(ContentCheck& check) {
    World& world = check.TheWorld;
    std::map<std::string, const ContentFile*> assets;
    for (const ContentFile& f : check.Assets) {
        assets[f.Path] = &f;
    }
    std::map<std::string, const ContentFile*> scenes;
    for (const ContentFile& f : check.Scenes) {
        scenes[f.Path] = &f;
    }
    const std::vector<std::string>& buildList = world.Scenes().BuildList();
    std::set<std::string> reached;
    std::vector<std::string> queue;
    auto reach = [&](const std::string& name) {
        if (std::find(buildList.begin(), buildList.end(), name) != buildList.end() &&
            scenes.contains(world.Scenes().ScenePath(name)) && reached.insert(name).second) {
            queue.push_back(name);
        }
    };
    if (!buildList.empty()) {
        reach(buildList.front());
        // Chapters that place themselves join the scene catalogue and the chapter menu.
        for (const auto& [name, header] : world.Scenes().ChapterHeaders()) {
            reach(name);
        }
    }
    while (!queue.empty()) {
        const std::string name = queue.back();
        queue.pop_back();
        const Value& data = scenes[world.Scenes().ScenePath(name)]->Data;
        std::set<std::string> seen;
        std::vector<const Value*> todo = {&data};
        while (!todo.empty()) {
            const Value* at = todo.back();
            todo.pop_back();
            EachString(*at, [&](const std::string& s) {
                reach(s);
                const std::string path = s.substr(0, s.find('#'));
                auto asset = assets.find(path);
                if (asset != assets.end() && seen.insert(path).second) {
                    todo.push_back(&asset->second->Data);
                }
            });
        }
        bool next = false;
        EachComponent(data, [&](const Value&, const TypeInfo& type, const std::string&) {
            next = next || type.LeadsToNextScene;
        });
        auto at = std::find(buildList.begin(), buildList.end(), name);
        if (next && at != buildList.end() && at + 1 != buildList.end()) {
            reach(*(at + 1));
        }
    }
    for (const std::string& name : buildList) {
        if (!reached.contains(name) && scenes.contains(world.Scenes().ScenePath(name))) {
            check.Add(Level::Warning, "project.json", "", "buildList",
                      "scene " + name + " is in the build list, but nothing in the game's data leads to it");
        }
    }
}

} // namespace

void CheckFlow(ContentCheck& check) {
    CheckReach(check);

    struct Entry {
        std::string File;
        std::string Object;
        std::string Field;
        std::string Scene;
    };
    std::vector<Entry> chapters;
    std::set<std::string> ordered;
    std::string orderName;
    for (const ContentFile& f : check.Assets) {
        WalkRoles(f, [&](const RoleSite& site) {
            if (site.Role.What == FieldRole::Kind::Scene && site.Role.Detail == "chapter") {
                const std::string scene = SceneName(site.Data);
                if (!scene.empty()) {
                    chapters.push_back(Entry{f.Path, site.Object, site.Field, scene});
                }
                return;
            }
            if (site.Role.What != FieldRole::Kind::SceneOrder || !site.Data.is_array()) {
                return;
            }
            orderName = site.Field;
            // The game finds a chapter by its first place in the order, so a second one loops.
            std::map<std::string, std::size_t> first;
            for (std::size_t i = 0; i < site.Data.size(); ++i) {
                const std::string name = SceneName(site.Data[i]);
                if (name.empty()) {
                    continue;
                }
                ordered.insert(name);
                auto [at, added] = first.emplace(name, i);
                if (added) {
                    continue;
                }
                if (at->second + 1 == i) {
                    check.Add(Level::Error, f.Path, site.Object, site.Name,
                              "scene " + name + " leads to itself: its end loads " + name + " again");
                } else {
                    check.Add(Level::Error, f.Path, site.Object, site.Name,
                              "scene " + name + " is listed twice (entries " + std::to_string(at->second) +
                                  " and " + std::to_string(i) +
                                  "): the chapters from its first place repeat without end");
                }
            }
        });
    }
    // A chapter the menu offers but the story's order leaves out starts, and then nothing follows.
    if (orderName.empty()) {
        return;
    }
    for (const Entry& e : chapters) {
        if (!ordered.contains(e.Scene)) {
            check.Add(Level::Error, e.File, e.Object, e.Field,
                      "chapter " + e.Scene + " is in the chapter menu, but not in the scene data (" +
                          orderName + "): its end leads nowhere");
        }
    }
}

} // namespace pw::app
