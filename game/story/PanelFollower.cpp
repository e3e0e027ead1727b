/*
 * Places a UI element by projecting a panel's world position through the main camera and turning
 * the result into canvas units. If a needed object is missing or the canvas is not in screen
 * space, the element keeps its last position.
 */
#include "game/story/PanelFollower.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace pw::game {

PW_COMPONENT(PanelFollower, Component)

void PanelFollower::Describe(TypeBuilder<PanelFollower>& t) {
    t.Field("Panel", &PanelFollower::Panel);
}

void PanelFollower::Follow() {
    Object* panel = Panel.Get();
    auto* rect = GetObject().Get<UIRect>();
    Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr;
    const Camera* camera = Camera::Main(GetWorld());
    if (panel == nullptr || canvas == nullptr || camera == nullptr || !canvas->IsScreenSpace()) {
        return;
    }
    Vec3 onScreen = camera->WorldToScreen(panel->Position());
    Vec2 size = canvas->ScreenSize();
    float scale = canvas->ScaleFactor();
    // On a 1920 by 1080 screen at scale 2, a panel at (1160, 340) gives (100, 100). The y
    // difference is reversed, so a smaller screen y gives a larger anchored y.
    rect->SetAnchoredPosition({(onScreen.x - size.x * 0.5f) / scale, (size.y * 0.5f - onScreen.y) / scale});
}

} // namespace pw::game
