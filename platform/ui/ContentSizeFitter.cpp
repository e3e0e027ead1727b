/*
 * Asks UILayout for the preferred size of an element's content and writes it to the fitted axes of
 * its UIRect; an object without a UIRect, or with both axes unconstrained, is left alone.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/UILayout.h"
#include "platform/ui/UIRect.h"

namespace pw {

PW_COMPONENT(ContentSizeFitter, Component)

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& t) {
    t.Field("HorizontalFit", &ContentSizeFitter::HorizontalFit);
    t.Field("VerticalFit", &ContentSizeFitter::VerticalFit);
    t.Method("Fit", &ContentSizeFitter::Fit);
}

void ContentSizeFitter::Fit() {
    auto* rect = GetObject().Get<UIRect>();
    if (rect == nullptr ||
        (HorizontalFit == FitMode::Unconstrained && VerticalFit == FitMode::Unconstrained)) {
        return;
    }
    // A width set from outside is the wrap width; a fitted width is found without one.
    float width = HorizontalFit == FitMode::Unconstrained ? rect->Width() : -1.0f;
    // Both axes come from this one measurement, taken before the rect changes.
    Vec2 preferred = UILayout::PreferredSize(GetObject(), width);
    if (HorizontalFit != FitMode::Unconstrained) {
        rect->SetSize(0, preferred.x);
    }
    if (VerticalFit != FitMode::Unconstrained) {
        rect->SetSize(1, preferred.y);
    }
}

} // namespace pw
