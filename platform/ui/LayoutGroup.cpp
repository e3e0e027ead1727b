/*
 * Measures and places children along a main axis, chosen by IsVertical, and a cross axis.
 * PreferredSize sums the children along the main axis and takes the largest across it. Arrange
 * starts from the group's own rectangle, which therefore has to be settled first, works out the
 * sizes of all children and then positions them. On axes the group does not control, both go by
 * the size a child already has.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/ui/UILayout.h"
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <vector>

namespace pw {

PW_COMPONENT(LayoutGroup, Component)

void UIPadding::Describe(RecordBuilder<UIPadding>& r) {
    r.Field("Left", &UIPadding::Left);
    r.Field("Right", &UIPadding::Right);
    r.Field("Top", &UIPadding::Top);
    r.Field("Bottom", &UIPadding::Bottom);
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& t) {
    t.Field("Padding", &LayoutGroup::Padding);
    t.Field("Spacing", &LayoutGroup::Spacing);
    t.Field("ChildAlignment", &LayoutGroup::ChildAlignment);
    t.Field("ChildControlWidth", &LayoutGroup::ChildControlWidth);
    t.Field("ChildControlHeight", &LayoutGroup::ChildControlHeight);
    t.Field("ChildForceExpandWidth", &LayoutGroup::ChildForceExpandWidth);
    t.Field("ChildForceExpandHeight", &LayoutGroup::ChildForceExpandHeight);
    t.Method("Arrange", &LayoutGroup::Arrange);
}

std::vector<UIRect*> LayoutGroup::LaidOutChildren() const {
    std::vector<UIRect*> out;
    for (const auto& child : GetObject().Children()) {
        if (child->ActiveSelf()) {
            if (auto* rect = child->Get<UIRect>()) {
                out.push_back(rect);
            }
        }
    }
    return out;
}

Vec2 LayoutGroup::PreferredSize(float width) {
    // Index 0 is x and 1 is y, so that the same steps serve both directions.
    const int main = IsVertical() ? 1 : 0;
    const int cross = 1 - main;
    const bool controlMain = main == 0 ? ChildControlWidth : ChildControlHeight;
    const bool controlCross = cross == 0 ? ChildControlWidth : ChildControlHeight;
    // A negative width stands for no given width and is passed on as -1; only a vertical group
    // with ChildControlWidth uses this value.
    float innerWidth = width >= 0.0f ? std::max(0.0f, width - Padding.Left - Padding.Right) : -1.0f;
    Vec2 total{0.0f};
    std::vector<UIRect*> children = LaidOutChildren();
    for (UIRect* child : children) {
        Vec2 current = child->GetRect().Size();
        float childWidth = IsVertical() && ChildControlWidth ? innerWidth : current.x;
        Vec2 preferred = UILayout::PreferredSize(child->GetObject(), childWidth);
        float along = controlMain ? preferred[main] : current[main];
        float across = controlCross ? preferred[cross] : current[cross];
        total[main] += along;
        total[cross] = std::max(total[cross], across);
    }
    // Guarded, as size() - 1 on an empty list would wrap round to a huge unsigned number. Heights
    // 30 and 50 with Spacing 10 give 90 before padding.
    if (!children.empty()) {
        total[main] += Spacing * static_cast<float>(children.size() - 1);
    }
    return total + Vec2(Padding.Left + Padding.Right, Padding.Top + Padding.Bottom);
}

void LayoutGroup::Arrange() {
    auto* own = GetObject().Get<UIRect>();
    if (own == nullptr) {
        return;
    }
    const int main = IsVertical() ? 1 : 0;
    const int cross = 1 - main;
    const bool control[2] = {ChildControlWidth, ChildControlHeight};
    const bool expand[2] = {ChildForceExpandWidth, ChildForceExpandHeight};
    RectArea r = own->GetRect();
    Vec2 inner{std::max(0.0f, r.Width - Padding.Left - Padding.Right),
               std::max(0.0f, r.Height - Padding.Top - Padding.Bottom)};
    std::vector<UIRect*> children = LaidOutChildren();
    if (children.empty()) {
        return;
    }
    std::vector<Vec2> sizes;
    float used = Spacing * static_cast<float>(children.size() - 1);
    for (UIRect* child : children) {
        Vec2 size = child->GetRect().Size();
        // The cross size comes first because a vertical group then asks for each height at the
        // width just chosen.
        if (control[cross]) {
            size[cross] = expand[cross] ? inner[cross]
                                        : UILayout::PreferredSize(child->GetObject(),
                                                                  cross == 0 ? -1.0f : size.x)[cross];
        }
        if (control[main]) {
            size[main] = UILayout::PreferredSize(child->GetObject(), IsVertical() ? size.x : -1.0f)[main];
        }
        sizes.push_back(size);
        used += size[main];
    }
    // Negative when the children overflow. They are not shrunk to fit; the alignment factor then
    // moves the start back by its share of the excess.
    float free = inner[main] - used;
    // Free space is shared equally, whatever the sizes: inner 300 with children 100 and 50 and
    // Spacing 10 leaves 140, so they become 170 and 120. Otherwise the space is left for the
    // alignment to use.
    if (control[main] && expand[main] && free > 0.0f) {
        for (Vec2& size : sizes) {
            size[main] += free / static_cast<float>(sizes.size());
        }
        free = 0.0f;
    }
    const float factor[2] = {HorizontalFactor(ChildAlignment), VerticalFactor(ChildAlignment)};
    // Offsets from the upper-left corner of the inner area, x to the right and y downwards.
    float along = free * factor[main];
    for (std::size_t i = 0; i < children.size(); ++i) {
        UIRect* child = children[i];
        Vec2 size = sizes[i];
        Vec2 offset;
        offset[main] = along;
        offset[cross] = (inner[cross] - size[cross]) * factor[cross];
        along += size[main] + Spacing;
        child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        if (control[0]) {
            child->SetSize(0, size.x);
        }
        if (control[1]) {
            child->SetSize(1, size.y);
        }
        // Anchored positions refer to the pivot, with y upwards from the upper-left anchor.
        // Pivot.y 0.5, height 40, offset 10 and Top 5 give 5 + 10 + 20 = 35, set as -35.
        Vec2 pivot = child->Pivot();
        float x = Padding.Left + offset.x + pivot.x * size.x;
        float y = Padding.Top + offset.y + (1.0f - pivot.y) * size.y;
        child->SetAnchoredPosition({x, -y});
    }
}

} // namespace pw
