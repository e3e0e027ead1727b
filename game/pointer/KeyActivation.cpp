/*
 * Polls two keys each frame and calls Activate when no step sequencer is found or its navigation
 * is disabled. Activate shows the feedback first and then sends the event; called by its
 * registered name, it skips the key and navigation checks.
 */
#include "game/pointer/KeyActivation.h"

#include "game/pointer/ClickableObject.h"
#include "game/pointer/CursorManager.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace pw::game {

PW_COMPONENT(KeyActivation, Component)

void KeyActivation::Describe(TypeBuilder<KeyActivation>& t) {
    t.Method("Activate", &KeyActivation::Activate);
}

void KeyActivation::Activate() {
    auto* clickable = GetObject().Get<ClickableObject>();
    if (clickable == nullptr) {
        return;
    }
    if (CursorManager* cursor = CursorManager::Instance()) {
        Vec2 centre{0.0f};
        auto* rect = GetObject().Get<UIRect>();
        Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr;
        if (canvas != nullptr) {
            RectArea r = rect->GetRect();
            // The rectangle's centre is in local space, while the indicator is placed on screen,
            // so the canvas has to convert it.
            canvas->LocalToScreen(GetObject(), Vec3(r.Center(), 0.0f), nullptr, centre);
        }
        cursor->IndicatorClick(centre);
    }
    if (StateMachine* machine = clickable->ExternalStateMachine.Get()) {
        machine->SendEvent(clickable->ExternalEventName);
    }
}

void KeyActivation::OnFrame() {
    Input* input = GetWorld().Find<Input>();
    if (input == nullptr || !(input->KeyDown("Return") || input->KeyDown("Space"))) {
        return;
    }
    // Searched for only after a key press, which spares the lookup on all other frames.
    StepSequencer* sequencer = StepSequencer::Find(&GetObject());
    if (sequencer == nullptr || sequencer->NavigationDisabled) {
        Activate();
    }
}

} // namespace pw::game
