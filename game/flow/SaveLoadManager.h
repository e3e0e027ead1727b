#pragma once

#include "game/flow/ChapterMenu.h"
#include "platform/core/Component.h"

#include <string>

namespace pw::game {

// The chapter progress store: how far the player has come, as progress indices of the chapter
// list, kept in the settings store so that it survives restarts. The total progress (highest
// entry ever reached) decides what the chapter menu unlocks; the current progress (entry reached
// last) is what the continue button resumes.
//
// A single scene-surviving instance; a later one destroys its own object. A development build
// (the PW_DEVELOPMENT_BUILD build option, or the world's Development option) unlocks every
// chapter when the instance is created.
class SaveLoadManager : public Component {
    PW_TYPE(SaveLoadManager)
public:
    // Settings-store key of the total progress.
    static constexpr const char* ChapterKey = "chapterProgress";
    // Settings-store key of the current progress.
    static constexpr const char* CurrentProgressKey = "currentChapterProgress";
    // Total progress written in a development build.
    static constexpr int DevelopmentProgress = 1000000;

    // The live instance, or nullptr.
    static SaveLoadManager* Instance();

    static void Describe(TypeBuilder<SaveLoadManager>& t);

    // The total progress; writes 0 first when none is stored.
    int GetTotalProgress();
    // The current progress; writes 0 first when none is stored.
    int GetCurrentProgress();
    // Records arrival in a scene. A scene that starts no chapter or sub-chapter is ignored.
    void Save(const std::string& currentScene);
    // The scene of the entry with that progress index; "MainMenu" (with an error) when none has it.
    std::string Load(int index);

    const ChapterMenu* GetChapterMenu() const { return _chapterMenu.Get(); }
    void SetChapterMenu(AssetRef<ChapterMenu> menu) { _chapterMenu = std::move(menu); }

    void OnCreate() override;

private:
    bool IsDevelopmentBuild() const;
    int GetOrInit(const char* key);

    AssetRef<ChapterMenu> _chapterMenu;
};

} // namespace pw::game
