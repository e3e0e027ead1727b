#pragma once

#include "platform/core/Component.h"
#include "platform/uikit/GameEvents.h"

#include <string>

namespace pw::game {

// Resumes at the chapter or sub-chapter entered last. Shown only in the scene "MainMenu" and
// once some progress is stored; otherwise its object hides itself on the first frame. Like a
// chapter entry it sends "ChapterClicked", waits for "LoadChapter", then a second, then loads.
class ContinueButton : public Component {
    PW_TYPE(ContinueButton)
public:
    // Seconds between "LoadChapter" and the load.
    static constexpr double LoadDelay = 1.0;

    static void Describe(TypeBuilder<ContinueButton>& t);

    void GoToScene();

    bool IsWaiting() const { return _subscription.IsActive(); }

    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void OnMessage(const std::string& message);
    Routine LoadAfterDelay();

    GameEventSubscription _subscription;
};

} // namespace pw::game
