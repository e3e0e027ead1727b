#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace pw {
class CanvasGroup;
}

namespace pw::game {

// Sets the transparency of every canvas group under a canvas that holds bubbles at once. On the
// first frame it collects the groups of its own hierarchy (its own object included, inactive
// objects left out) and makes them all transparent.
class DialogueCanvas : public Component {
    PW_TYPE(DialogueCanvas)
public:
    // The groups collected on the first frame.
    std::vector<Ref<CanvasGroup>> canvases;

    static void Describe(TypeBuilder<DialogueCanvas>& t);

    // Sets the alpha (0..1) of every collected group that still exists.
    void ToggleAllCanvasGroups(float a);

    void OnFirstFrame() override;
};

} // namespace pw::game
