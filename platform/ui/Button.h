#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"

namespace pw {

// A clickable UI element: a click (press and release over it, see PointerDispatcher) raises
// OnClick at once, wired calls first, then code listeners. A button that is not interactable,
// or lies under a canvas group that is not, raises nothing.
class Button : public Component {
    PW_TYPE(Button)
public:
    bool Interactable = true;
    DesignerEvent OnClick;

    static void Describe(TypeBuilder<Button>& t);

    bool IsInteractable() const;
    // Raises OnClick as a click would.
    void Click();

    void OnPointerClick(const PointerEvent& event) override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace pw
