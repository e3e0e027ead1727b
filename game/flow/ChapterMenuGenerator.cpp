/*
 * Fills a container with one cloned entry per unlocked chapter or sub-chapter. The first frame
 * reads the total progress from SaveLoadManager, which must exist by then, and passes it to
 * Generate, which clears the container and walks the chapter list, handing entries to AddEntry.
 * AddEntry's result and the progress limit decide whether the walk goes on.
 */
#include "game/flow/ChapterMenuGenerator.h"

#include "game/flow/ChapterUIElement.h"
#include "game/flow/SaveLoadManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace pw::game {

PW_COMPONENT(ChapterMenuGenerator, Component)

void ChapterMenuGenerator::Describe(TypeBuilder<ChapterMenuGenerator>& t) {
    t.Field("ChapterMenu", &ChapterMenuGenerator::ChapterMenu)
        .Field("ContentContainer", &ChapterMenuGenerator::ContentContainer)
        .Field("ChapterButton", &ChapterMenuGenerator::ChapterButton)
        .As(FieldRole::ShowsTerms("ChapterMenu", "chapter title", "ContentContainer"))
        .Field("SubChapterButton", &ChapterMenuGenerator::SubChapterButton)
        .As(FieldRole::ShowsTerms("ChapterMenu", "sub-chapter title", "ContentContainer"));
    t.Method("Generate", &ChapterMenuGenerator::Generate);
}

void ChapterMenuGenerator::OnFirstFrame() {
    SaveLoadManager* store = SaveLoadManager::Instance();
    if (store == nullptr) {
        Log::Error("ChapterMenuGenerator on " + GetObject().Path() +
                   ": no SaveLoadManager exists; no entries made");
        return;
    }
    Generate(store->GetTotalProgress());
}

void ChapterMenuGenerator::Generate(int progress) {
    const std::string where = "ChapterMenuGenerator on " + GetObject().Path();
    if (!ContentContainer) {
        Log::Error(where + ": ContentContainer is not set");
        return;
    }
    for (const std::shared_ptr<Object>& child : ContentContainer->Children()) {
        GetWorld().Destroy(child.get());
    }
    // Checked after the clearing, so an unset list leaves the container empty instead of showing
    // old entries.
    if (!ChapterMenu) {
        Log::Error(where + ": ChapterMenu is not set");
        return;
    }
    int count = 0;
    ChapterMenu->Walk([&](const ChapterMenu::Entry& entry) {
        if (!AddEntry(entry)) {
            return false;
        }
        ++count;
        // count is already one past this entry's index, so progress 2 makes entries 0, 1 and 2 and
        // then stops. The first entry is attempted even for a negative progress.
        return count <= progress;
    });
}

// False ends the walk, as when a template is unset or cloning yields nothing. A clone without a
// ChapterUIElement returns true: it stays in the container uninitialised and the walk continues.
bool ChapterMenuGenerator::AddEntry(const ChapterMenu::Entry& entry) {
    const AssetRef<Template>& templ = entry.IsSubChapter ? SubChapterButton : ChapterButton;
    if (!templ) {
        Log::Error("ChapterMenuGenerator on " + GetObject().Path() + ": " +
                   (entry.IsSubChapter ? "SubChapterButton" : "ChapterButton") + " is not set");
        return false;
    }
    Object* clone = GetWorld().Clone(*templ, ContentContainer.Get());
    if (clone == nullptr) {
        return false;
    }
    ChapterUIElement* element =
        entry.IsSubChapter ? clone->Get<ChapterUIElement>() : clone->GetInChildren<ChapterUIElement>(true);
    if (element == nullptr) {
        Log::Error("ChapterMenuGenerator: " + templ->Path() + " holds no ChapterUIElement" +
                   (entry.IsSubChapter ? " on its root object" : ""));
        return true;
    }
    element->Init(entry.Name, entry.Scene.SceneName(), entry.Image);
    return true;
}

} // namespace pw::game
