#pragma once

#include "game/flow/SceneField.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"

#include <vector>

namespace pw::game {

// A scene-surviving debug panel: step forward and back, return to the menu, and one button per
// listed scene that jumps straight to it. Layout: the panel's first child is the menu, whose
// first child holds the generated scene buttons.
class DebugNavigation : public Component {
    PW_TYPE(DebugNavigation)
public:
    // The live instance (set on its first frame), or nullptr.
    static DebugNavigation* Instance();

    // The scenes offered in the list, in order.
    std::vector<SceneField> ScenesInMenu;
    // One list button: a Button (or UIKitButton) whose first child holds a text widget.
    AssetRef<Template> MenuItemTemplate;

    static void Describe(TypeBuilder<DebugNavigation>& t);

    // Moves the scene's story step on or back by one.
    void NavigateForward();
    void NavigateBackward();
    // Stops every sound source, then sends "BackToMenu".
    void OpenMenu();
    // Jumps to a listed scene: back to the menu, re-points the game manager, loads the scene.
    void LoadLevelFromMenu(const SceneField& entry);

    Object* Menu() const { return _menu.Get(); }

    void OnFirstFrame() override;

private:
    void GenerateList();

    Ref<Object> _menu;
};

} // namespace pw::game
