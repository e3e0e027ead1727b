/*
 * Lets the player resume from the stored progress. On the first frame the button hides its object
 * or gets bound to GoToScene. A click announces itself and then listens for "LoadChapter", after
 * which a routine waits, asks SaveLoadManager for the scene and loads it.
 */
#include "game/flow/ContinueButton.h"

#include "game/flow/SaveLoadManager.h"
#include "game/flow/SceneButton.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace pw::game {

PW_COMPONENT(ContinueButton, Component)

void ContinueButton::Describe(TypeBuilder<ContinueButton>& t) {
    t.Method("GoToScene", &ContinueButton::GoToScene);
}

void ContinueButton::OnFirstFrame() {
    World& world = GetWorld();
    Scene* active = world.Scenes().Active();
    bool inMenu = active != nullptr && active->Name() == "MainMenu";
    // The key's presence is what counts, so a stored progress of 0 also shows the button.
    if (!inMenu || !world.Settings().HasKey(SaveLoadManager::CurrentProgressKey)) {
        GetObject().SetActive(false);
        return;
    }
    BindSceneButton(*this, "ContinueButton");
}

void ContinueButton::GoToScene() {
    GetWorld().Get<GameEvents>().Send("ChapterClicked");
    // Subscribed after sending, so the button does not hear its own "ChapterClicked".
    _subscription.Listen(GetWorld(), [this](const std::string& message) { OnMessage(message); });
}

void ContinueButton::OnMessage(const std::string& message) {
    if (message.empty()) {
        return;
    }
    Log::Info("Received the '" + message + "' game event.");
    if (message == "LoadChapter") {
        // Ends listening before the routine starts, so one click leads to one load.
        _subscription.Reset();
        StartRoutine(LoadAfterDelay());
    }
}

Routine ContinueButton::LoadAfterDelay() {
    co_await WaitSeconds(LoadDelay);
    // The store is looked up after the wait, and the progress is read then too, so a value changed
    // since the click is the one used.
    SaveLoadManager* store = SaveLoadManager::Instance();
    if (store == nullptr) {
        Log::Error("ContinueButton: no SaveLoadManager exists; nothing to continue");
        co_return;
    }
    World& world = GetWorld();
    world.Scenes().Load(store->Load(world.Settings().GetInt(SaveLoadManager::CurrentProgressKey)),
                        LoadMode::Single);
}

void ContinueButton::OnDestroy() {
    _subscription.Reset();
}

} // namespace pw::game
