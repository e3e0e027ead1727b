/*
 * Sizes and places a UI hierarchy in two recursive walks, and tells what size an element wants.
 * The first walk fits children before their parents; the second fits, arranges and positions an
 * object before it goes on to the children, so sizes flow up and positions flow down. An inactive
 * object ends either walk for its whole subtree.
 */
#include "platform/ui/UILayout.h"

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutSource.h"
#include "platform/ui/UIRect.h"

#include <algorithm>

namespace pw {
namespace {

void FitUpwards(Object& object) {
    if (!object.ActiveSelf()) {
        return;
    }
    for (const auto& child : object.Children()) {
        FitUpwards(*child);
    }
    for (ContentSizeFitter* fitter : object.GetAll<ContentSizeFitter>()) {
        if (fitter->IsEnabled()) {
            fitter->Fit();
        }
    }
}

void ArrangeDownwards(Object& object) {
    if (!object.ActiveSelf()) {
        return;
    }
    // Fitters run before groups, so that a group arranges its children within the size its object
    // ends up with.
    for (ContentSizeFitter* fitter : object.GetAll<ContentSizeFitter>()) {
        if (fitter->IsEnabled()) {
            fitter->Fit();
        }
    }
    for (LayoutGroup* group : object.GetAll<LayoutGroup>()) {
        if (group->IsEnabled()) {
            group->Arrange();
        }
    }
    if (auto* rect = object.Get<UIRect>()) {
        rect->ApplyPosition();
    }
    for (const auto& child : object.Children()) {
        ArrangeDownwards(*child);
    }
}

} // namespace

void UILayout::Rebuild(Object& root) {
    FitUpwards(root);
    ArrangeDownwards(root);
}

Vec2 UILayout::PreferredSize(Object& element, float width) {
    bool found = false;
    Vec2 size{0.0f};
    for (LayoutSource* source : element.GetAll<LayoutSource>()) {
        auto* component = dynamic_cast<Component*>(source);
        if (component != nullptr && !component->IsEnabled()) {
            continue;
        }
        // The maximum is taken per axis: sources asking for 120x20 and 80x50 give 120x50.
        size = glm::max(size, source->PreferredSize(width));
        found = true;
    }
    // Disabled sources do not count as found; with no UIRect either, the size is zero.
    if (!found) {
        if (auto* rect = element.Get<UIRect>()) {
            return rect->GetRect().Size();
        }
    }
    return size;
}

} // namespace pw
