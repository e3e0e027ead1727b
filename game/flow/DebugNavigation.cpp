/*
 * Drives the debug panel: one surviving instance fills its menu with a button for each entry of
 * ScenesInMenu and passes step and menu requests on to the systems that carry them out.
 * OnFirstFrame settles which instance is kept and stores the menu object, which GenerateList then
 * needs to find its container. A click on a generated button goes through LoadLevelFromMenu, which
 * takes the same path as OpenMenu before it loads the chosen scene. Stepping goes to the scene's
 * StepSequencer, and the menu request travels as a game event.
 */
#include "game/flow/DebugNavigation.h"

#include "game/flow/GameManager.h"
// StepSequencer.h needs Panel complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextBase.h"
#include "platform/uikit/GameEvents.h"
#include "platform/uikit/UIKitButton.h"

namespace pw::game {

PW_COMPONENT(DebugNavigation, Component)

namespace {
Ref<DebugNavigation>& InstanceRef() {
    static Ref<DebugNavigation> instance;
    return instance;
}
} // namespace

DebugNavigation* DebugNavigation::Instance() {
    return InstanceRef().Get();
}

void DebugNavigation::Describe(TypeBuilder<DebugNavigation>& t) {
    t.Field("ScenesInMenu", &DebugNavigation::ScenesInMenu)
        .As(FieldRole::NamesScene())
        .Field("MenuItemTemplate", &DebugNavigation::MenuItemTemplate);
    t.Method("NavigateForward", &DebugNavigation::NavigateForward)
        .Method("NavigateBackward", &DebugNavigation::NavigateBackward)
        .Method("OpenMenu", &DebugNavigation::OpenMenu)
        .Method("LoadLevelFromMenu", &DebugNavigation::LoadLevelFromMenu);
}

void DebugNavigation::OnFirstFrame() {
    DebugNavigation* current = Instance();
    if (current == nullptr) {
        InstanceRef() = Ref<DebugNavigation>(this);
    } else if (current != this) {
        GetWorld().Destroy(&GetObject());
    }
    // A duplicate builds its list too; it goes with its object at the end of the frame.
    GetWorld().Scenes().MarkSurvive(&GetObject());
    _menu = Ref<Object>(GetObject().Child(0));
    GenerateList();
}

// Expects _menu to be set already. Each call adds clones without removing earlier ones, so it runs
// once per panel.
void DebugNavigation::GenerateList() {
    const std::string where = "DebugNavigation on " + GetObject().Path();
    Object* container = _menu ? _menu->Child(0) : nullptr;
    if (container == nullptr) {
        Log::Error(where + ": the scene list needs a first child with a first child to hold it");
        return;
    }
    // An empty list needs no template, so a missing one is reported only when there is something
    // to clone.
    if (!MenuItemTemplate && !ScenesInMenu.empty()) {
        Log::Error(where + ": MenuItemTemplate is not set");
        return;
    }
    Ref<DebugNavigation> self(this);
    for (const SceneField& entry : ScenesInMenu) {
        Object* item = GetWorld().Clone(*MenuItemTemplate, container);
        if (item == nullptr) {
            continue;
        }
        // A missing label is only logged: the button below is still wired and works without its
        // text.
        TextBase* label = item->Child(0) != nullptr ? item->Child(0)->Get<TextBase>() : nullptr;
        if (label != nullptr) {
            label->SetText(entry.SceneName());
        } else {
            Log::Error(where + ": the first child of " + MenuItemTemplate->Path() + " holds no text widget");
        }
        // The listener can outlive this call and even the panel, so it holds a checked reference
        // instead of a bare this. The entry is captured by value, which keeps the click
        // independent of later changes to ScenesInMenu.
        auto jump = [self, entry] {
            if (DebugNavigation* panel = self.Get()) {
                panel->LoadLevelFromMenu(entry);
            }
        };
        // A Button takes precedence; the UIKitButton is looked for only when there is none, so one
        // click never jumps twice.
        if (Button* button = item->Get<Button>()) {
            button->OnClick.AddListener([jump](const std::vector<Value>&) { jump(); });
        } else if (UIKitButton* kitButton = item->Get<UIKitButton>()) {
            kitButton->ClickAction.AddListener([jump](const std::vector<Value>&) { jump(); });
        } else {
            Log::Error(where + ": " + MenuItemTemplate->Path() + " holds no button");
        }
    }
}

// The sequencer is looked up on each call and not stored, because the panel outlives the scenes it
// steps through. In a scene without one the call does nothing.
void DebugNavigation::NavigateForward() {
    if (StepSequencer* sequencer = StepSequencer::Find()) {
        sequencer->IncrementStep();
    }
}

void DebugNavigation::NavigateBackward() {
    if (StepSequencer* sequencer = StepSequencer::Find()) {
        sequencer->DecrementStep();
    }
}

// Loads nothing itself: GameManager answers the message by loading the main menu.
void DebugNavigation::OpenMenu() {
    for (AudioSource* source : GetWorld().FindAll<AudioSource>(true)) {
        source->Stop();
    }
    GetWorld().Get<GameEvents>().Send("BackToMenu");
}

// The order matters: GameManager answers "BackToMenu" by setting its index to the first gameplay
// scene, so the index has to be pointed at the chosen scene after that. The load of the chosen
// scene is requested last, after the main menu's. Without a GameManager the scene is still loaded.
void DebugNavigation::LoadLevelFromMenu(const SceneField& entry) {
    OpenMenu();
    if (GameManager* manager = GameManager::Instance()) {
        manager->LoadNextSceneFromDebug(entry.SceneName());
    } else {
        Log::Warning("DebugNavigation: no GameManager exists; its scene index is not moved");
    }
    GetWorld().Scenes().Load(entry.SceneName(), LoadMode::Single);
}

} // namespace pw::game
