#pragma once

#include "game/flow/ChapterMenu.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"

namespace pw::game {

// Builds the main menu's list of chapters and sub-chapters the player has unlocked: the entries
// with progress index 0 up to the total progress of the progress store.
class ChapterMenuGenerator : public Component {
    PW_TYPE(ChapterMenuGenerator)
public:
    // The chapter list.
    AssetRef<game::ChapterMenu> ChapterMenu;
    // Parent of the generated entries (a scroll view's content, say).
    Ref<Object> ContentContainer;
    // Entry of a chapter; holds a ChapterUIElement on itself or below.
    AssetRef<Template> ChapterButton;
    // Entry of a sub-chapter; holds a ChapterUIElement on its root object.
    AssetRef<Template> SubChapterButton;

    static void Describe(TypeBuilder<ChapterMenuGenerator>& t);

    // Replaces the entries with those of progress index 0 .. progress. The old entries are
    // destroyed at the end of the frame.
    void Generate(int progress);

    void OnFirstFrame() override;

private:
    bool AddEntry(const ChapterMenu::Entry& entry);
};

} // namespace pw::game
