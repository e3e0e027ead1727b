/*
 * Extends the chapter list from script headers and turns it into the flat numbering that progress
 * is counted in. OnLoaded inserts chapters that are not yet listed; Walk numbers the entries
 * afresh on each call, and ProgressIndexOf and SceneNameAt are searches built on it. No index is
 * stored, so an insertion in the middle raises the index of each entry behind it.
 */
#include "game/flow/ChapterMenu.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

#include <algorithm>

namespace pw::game {

PW_ASSET(ChapterMenu, Asset)

void ChapterMenu::SubChapter::Describe(RecordBuilder<SubChapter>& r) {
    r.Field("Name", &SubChapter::Name)
        .As(FieldRole::NamesTerm("sub-chapter title"))
        .Field("Image", &SubChapter::Image)
        .As(FieldRole::NamesAsset())
        .Field("Scene", &SubChapter::Scene)
        .As(FieldRole::NamesScene("chapter"));
}

void ChapterMenu::Chapter::Describe(RecordBuilder<Chapter>& r) {
    r.Field("Name", &Chapter::Name)
        .As(FieldRole::NamesTerm("chapter title"))
        .Field("Image", &Chapter::Image)
        .As(FieldRole::NamesAsset())
        .Field("Scene", &Chapter::Scene)
        .As(FieldRole::NamesScene("chapter"))
        .Field("SubChapters", &Chapter::SubChapters);
}

void ChapterMenu::Describe(TypeBuilder<ChapterMenu>& t) {
    t.Field("Chapters", &ChapterMenu::Chapters);
}

// Headers are handled in the order ChapterHeaders() yields them, so one may refer to an entry that
// an earlier pass of the loop inserted. Without a current world nothing is added.
void ChapterMenu::OnLoaded() {
    World* world = World::Current();
    if (world == nullptr) {
        return;
    }
    for (const auto& [name, header] : world->Scenes().ChapterHeaders()) {
        // The optional is tested for presence, not value, so a scene at index 0 also counts as
        // listed. This skip keeps a second load from inserting duplicates.
        if (!header.is_object() || !header.contains("title") || ProgressIndexOf(name)) {
            continue;
        }
        SceneField scene;
        scene.m_SceneName = name;
        scene.m_SceneAsset = world->Scenes().ScenePath(name);
        const std::string title = header.value("title", std::string());
        const std::string image = header.value("image", std::string());
        const std::string after = header.value("after", std::string());
        const std::string partOf = header.value("partOf", std::string());
        auto named = [](const std::string& wanted) {
            return [&wanted](const Chapter& c) { return c.Scene.SceneName() == wanted; };
        };
        if (!partOf.empty()) {
            auto parent = std::find_if(Chapters.begin(), Chapters.end(), named(partOf));
            if (parent == Chapters.end()) {
                Log::Error(world->Scenes().ScenePath(name) + ": chapter: part of: no chapter " + partOf +
                           " in the chapter list");
                continue;
            }
            // Only the parent's own sub-chapters are searched for "after"; without a match the new
            // one goes last. The end iterator must not be advanced, hence the two cases below.
            auto at = std::find_if(parent->SubChapters.begin(), parent->SubChapters.end(),
                                   [&](const SubChapter& sub) { return sub.Scene.SceneName() == after; });
            parent->SubChapters.insert(at == parent->SubChapters.end() ? at : at + 1,
                                       SubChapter{title, image, scene});
            continue;
        }
        // After the chapter whose scene, or one of whose sub-chapters' scenes, is "after".
        auto at = std::find_if(Chapters.begin(), Chapters.end(), [&](const Chapter& c) {
            return c.Scene.SceneName() == after ||
                   std::any_of(c.SubChapters.begin(), c.SubChapters.end(),
                               [&](const SubChapter& sub) { return sub.Scene.SceneName() == after; });
        });
        // A match on a sub-chapter still places the new chapter behind that whole chapter: with A
        // holding A1 and then B, "after" A1 gives A, A1, new, B, and B moves from index 2 to 3.
        Chapters.insert(at == Chapters.end() ? at : at + 1, Chapter{title, image, scene, {}});
    }
}

// Entry holds references into Chapters, so a visitor must not keep one past a change to the list.
void ChapterMenu::Walk(const std::function<bool(const Entry&)>& visit) const {
    int index = 0;
    for (const Chapter& chapter : Chapters) {
        if (!visit(Entry{index++, false, chapter.Name, chapter.Image, chapter.Scene})) {
            return;
        }
        for (const SubChapter& sub : chapter.SubChapters) {
            if (!visit(Entry{index++, true, sub.Name, sub.Image, sub.Scene})) {
                return;
            }
        }
    }
}

int ChapterMenu::EntryCount() const {
    int count = 0;
    for (const Chapter& chapter : Chapters) {
        count += 1 + static_cast<int>(chapter.SubChapters.size());
    }
    return count;
}

std::optional<int> ChapterMenu::ProgressIndexOf(const std::string& sceneName) const {
    std::optional<int> found;
    Walk([&](const Entry& e) {
        if (e.Scene.SceneName() == sceneName) {
            found = e.ProgressIndex;
            return false;
        }
        return true;
    });
    return found;
}

std::optional<std::string> ChapterMenu::SceneNameAt(int progressIndex) const {
    std::optional<std::string> found;
    // An index past the end needs no such check: the walk finishes without a match and found stays
    // empty.
    if (progressIndex < 0) {
        return found;
    }
    Walk([&](const Entry& e) {
        if (e.ProgressIndex == progressIndex) {
            found = e.Scene.SceneName();
            return false;
        }
        return true;
    });
    return found;
}

} // namespace pw::game
