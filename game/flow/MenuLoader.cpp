/*
 * Checks the scene name once at creation, then asks the scene manager to load it additively.
 */
#include "game/flow/MenuLoader.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace pw::game {

PW_COMPONENT(MenuLoader, Component)

void MenuLoader::Describe(TypeBuilder<MenuLoader>& t) {
    t.Field("Menu", &MenuLoader::Menu)
        .As(FieldRole::NamesScene())
        .Field("NewGameScene", &MenuLoader::NewGameScene)
        .As(FieldRole::NamesScene());
}

void MenuLoader::OnCreate() {
    // An unset Menu field ends here with an error, so an empty name never reaches the loader.
    if (Menu.SceneName().empty()) {
        Log::Error("MenuLoader on " + GetObject().Path() + ": Menu names no scene");
        return;
    }
    GetWorld().Scenes().LoadAsync(Menu.SceneName(), LoadMode::Additive);
}

} // namespace pw::game
