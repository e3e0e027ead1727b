#include "game/flow/ChapterMenu.h"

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
