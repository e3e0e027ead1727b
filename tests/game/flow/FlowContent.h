#pragma once

#include "game/flow/ChapterMenu.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace pw::game::test {

// Three chapters with 2, 0 and 1 sub-chapters; progress indices 0..5 belong to the scenes
// C0, C0a, C0b, C1, C2, C2a.
inline const char* ThreeChapterJson() {
    return R"({"type": "ChapterMenu", "Chapters": [
        {"Name": "chapter0", "Scene": "C0", "SubChapters": [
            {"Name": "chapter0a", "Scene": "C0a"}, {"Name": "chapter0b", "Scene": {"m_SceneName": "C0b"}}]},
        {"Name": "chapter1", "Scene": "C1"},
        {"Name": "chapter2", "Scene": "C2", "SubChapters": [{"Name": "chapter2a", "Scene": "C2a"}]}]})";
}

inline SceneField SceneRef(const std::string& name) {
    SceneField field;
    field.m_SceneName = name;
    return field;
}

// A chapter list made in code: one entry per chapter, each with the given sub-chapter scenes.
inline std::shared_ptr<ChapterMenu>
MakeChapterMenu(const std::vector<std::pair<std::string, std::vector<std::string>>>& chapters) {
    auto menu = std::make_shared<ChapterMenu>();
    for (const auto& [scene, subs] : chapters) {
        ChapterMenu::Chapter chapter;
        chapter.Name = "title " + scene;
        chapter.Scene = SceneRef(scene);
        for (const std::string& sub : subs) {
            chapter.SubChapters.push_back(ChapterMenu::SubChapter{"title " + sub, "", SceneRef(sub)});
        }
        menu->Chapters.push_back(chapter);
    }
    return menu;
}

inline std::shared_ptr<ChapterMenu> MakeThreeChapters() {
    return MakeChapterMenu({{"C0", {"C0a", "C0b"}}, {"C1", {}}, {"C2", {"C2a"}}});
}

} // namespace pw::game::test
