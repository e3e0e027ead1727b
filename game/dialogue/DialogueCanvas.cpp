/*
 * Gathers the canvas groups below its object on the first frame and switches their alpha together
 * from then on; groups added later are not picked up.
 */
#include "game/dialogue/DialogueCanvas.h"

#include "platform/ui/CanvasGroup.h"

namespace pw::game {

PW_COMPONENT(DialogueCanvas, Component)

void DialogueCanvas::Describe(TypeBuilder<DialogueCanvas>& t) {
    t.Field("canvases", &DialogueCanvas::canvases);
    t.Method("ToggleAllCanvasGroups", &DialogueCanvas::ToggleAllCanvasGroups);
}

void DialogueCanvas::OnFirstFrame() {
    // The list is also a described field, so entries already in it are dropped before collecting.
    canvases.clear();
    for (CanvasGroup* group : GetObject().GetAllInChildren<CanvasGroup>(false)) {
        canvases.emplace_back(group);
    }
    ToggleAllCanvasGroups(0.0f);
}

void DialogueCanvas::ToggleAllCanvasGroups(float a) {
    for (const Ref<CanvasGroup>& group : canvases) {
        if (group) {
            group->SetAlpha(a);
        }
    }
}

} // namespace pw::game
