#pragma once

#include "platform/core/Component.h"
#include "platform/loc/LocalizedText.h"
#include "platform/uikit/GameEvents.h"

#include <string>

namespace pw::game {

// One entry of the chapter menu: shows the title and loads the entry's scene when clicked.
// A click does not load at once: it sends "ChapterClicked", waits for "LoadChapter" from the UI
// (which plays its transition meanwhile), waits half a second more and loads the scene.
class ChapterUIElement : public Component {
    PW_TYPE(ChapterUIElement)
public:
    // Shows the title by localisation term.
    Ref<LocalizedText> ChapterNameText;
    // Content path of a picture; carried as data.
    std::string ChapterSprite;

    // Seconds between "LoadChapter" and the load.
    static constexpr double LoadDelay = 0.5;

    static void Describe(TypeBuilder<ChapterUIElement>& t);

    // Sets the title term and the scene; the picture is not used.
    void Init(const std::string& locTerm, const std::string& sceneName, const std::string& chapterSprite);
    // Stores the scene and makes the button on the entry (or below it) call GoToScene, dropping
    // any click action designers set on it.
    void SetScene(const std::string& sceneName);
    void GoToScene();

    const std::string& SceneName() const { return _sceneName; }
    // Whether the entry is waiting for "LoadChapter".
    bool IsWaiting() const { return _subscription.IsActive(); }

    void OnDestroy() override;

private:
    void OnMessage(const std::string& message);
    Routine LoadAfterDelay();

    std::string _sceneName;
    GameEventSubscription _subscription;
};

} // namespace pw::game
