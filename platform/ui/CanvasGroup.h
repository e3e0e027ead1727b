#pragma once

#include "platform/core/Component.h"

namespace pw {

// Fades and blocks a whole UI subtree. Alpha multiplies down the hierarchy (a group at 0.5
// under a group at 0.5 draws at 0.25); a group that does not block rays lets pointer rays
// through everything below it, and a group that is not interactable turns off the widgets
// below it.
class CanvasGroup : public Component {
    PW_TYPE(CanvasGroup)
public:
    // 0..1, default 1.
    float Alpha = 1.0f;
    // Pointer rays stop on the graphics below; default true.
    bool BlocksRaycasts = true;
    // Widgets below react to the pointer; default true.
    bool Interactable = true;
    // Start a new chain: the groups above do not count; default false.
    bool IgnoreParentGroups = false;

    static void Describe(TypeBuilder<CanvasGroup>& t);

    void SetAlpha(float alpha) { Alpha = Clamp01(alpha); }
    float GetAlpha() const { return Alpha; }

    // The alpha an object draws with: the product of the enabled groups on it and above it
    // (up to one that ignores its parents).
    static float EffectiveAlpha(const Object& object);
    // Whether pointer rays may stop on the object, and whether its widgets react.
    static bool BlocksRaysAt(const Object& object);
    static bool InteractableAt(const Object& object);
};

} // namespace pw
