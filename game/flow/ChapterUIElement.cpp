/*
 * Takes a menu entry from the click to the scene load by way of game events. Init sets the title
 * and hands the scene to SetScene, which also binds the button to GoToScene. After a click the
 * entry listens until "LoadChapter" arrives, then a routine waits and loads.
 */
#include "game/flow/ChapterUIElement.h"

#include "game/flow/SceneButton.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace pw::game {

PW_COMPONENT(ChapterUIElement, Component)

void ChapterUIElement::Describe(TypeBuilder<ChapterUIElement>& t) {
    t.Field("ChapterNameText", &ChapterUIElement::ChapterNameText)
        .Field("ChapterSprite", &ChapterUIElement::ChapterSprite)
        .Field("_sceneName", &ChapterUIElement::_sceneName);
    t.Method("Init", &ChapterUIElement::Init)
        .Method("SetScene", &ChapterUIElement::SetScene)
        .Method("GoToScene", &ChapterUIElement::GoToScene);
}

void ChapterUIElement::Init(const std::string& locTerm, const std::string& sceneName,
                            const std::string& /*chapterSprite*/) {
    if (ChapterNameText) {
        ChapterNameText->SetTerm(locTerm);
    } else {
        Log::Error("ChapterUIElement on " + GetObject().Path() + ": ChapterNameText is not set");
    }
    SetScene(sceneName);
}

void ChapterUIElement::SetScene(const std::string& sceneName) {
    _sceneName = sceneName;
    BindSceneButton(*this, "ChapterUIElement");
}

void ChapterUIElement::GoToScene() {
    // Listening starts before the send, so a "LoadChapter" sent in direct answer is not missed.
    // The entry may hear its own "ChapterClicked" too, which is just logged.
    _subscription.Listen(GetWorld(), [this](const std::string& message) { OnMessage(message); });
    GetWorld().Get<GameEvents>().Send("ChapterClicked");
}

void ChapterUIElement::OnMessage(const std::string& message) {
    if (message.empty()) {
        return;
    }
    Log::Info("Received the '" + message + "' game event.");
    if (message == "LoadChapter") {
        // Listening ends first, so a repeated "LoadChapter" does not start a second load for the
        // same click.
        _subscription.Reset();
        StartRoutine(LoadAfterDelay());
    }
}

Routine ChapterUIElement::LoadAfterDelay() {
    co_await WaitSeconds(LoadDelay);
    GetWorld().Scenes().Load(_sceneName, LoadMode::Single);
}

void ChapterUIElement::OnDestroy() {
    _subscription.Reset();
}

} // namespace pw::game
