#pragma once

#include "game/flow/SceneField.h"
#include "platform/core/Asset.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pw::game {

// The chapter list: chapters and their sub-chapters in story order. It also defines the
// progress numbering: entries are counted in flat order (chapter 0, its sub-chapters, chapter 1,
// its sub-chapters, ...), and an entry's count is its progress index.
class ChapterMenu : public Asset {
    PW_TYPE(ChapterMenu)
public:
    struct SubChapter {
        // The title, as a localisation term.
        std::string Name;
        // Content path of a picture; carried as data, the menu does not show it.
        std::string Image;
        // The scene in which the sub-chapter starts.
        SceneField Scene;
        static void Describe(RecordBuilder<SubChapter>& r);
    };

    struct Chapter {
        std::string Name;
        std::string Image;
        SceneField Scene;
        // May be empty.
        std::vector<SubChapter> SubChapters;
        static void Describe(RecordBuilder<Chapter>& r);
    };

    // One entry of the flat order, as the walk sees it.
    struct Entry {
        int ProgressIndex = 0;
        bool IsSubChapter = false;
        const std::string& Name;
        const std::string& Image;
        const SceneField& Scene;
    };

    std::vector<Chapter> Chapters;

    static void Describe(TypeBuilder<ChapterMenu>& t);
    // Chapters that place themselves (a script's header with a title) join the list: after the
    // chapter (or sub-chapter) whose scene their header names as "after", as a sub-chapter of
    // the chapter named "part of", else at the end.
    void OnLoaded() override;

    // Calls visit for each entry in progress-index order until it returns false.
    void Walk(const std::function<bool(const Entry&)>& visit) const;
    // The number of chapters and sub-chapters together.
    int EntryCount() const;
    // The lowest progress index whose scene name equals sceneName exactly; empty when none does.
    std::optional<int> ProgressIndexOf(const std::string& sceneName) const;
    // The scene name of the entry with that progress index; empty when out of range.
    std::optional<std::string> SceneNameAt(int progressIndex) const;
};

} // namespace pw::game
