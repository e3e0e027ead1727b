#pragma once

#include "game/flow/SceneField.h"
#include "platform/core/Component.h"

namespace pw::game {

// Brings the menu scene in beside the scene it is placed in, at creation.
class MenuLoader : public Component {
    PW_TYPE(MenuLoader)
public:
    // The scene loaded additively.
    SceneField Menu;
    // Carried as data.
    SceneField NewGameScene;

    static void Describe(TypeBuilder<MenuLoader>& t);

    void OnCreate() override;
};

} // namespace pw::game
