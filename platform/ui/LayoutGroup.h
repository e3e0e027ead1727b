#pragma once

#include "platform/core/Component.h"
#include "platform/ui/LayoutSource.h"
#include "platform/ui/UIAlignment.h"

#include <vector>

namespace pw {

// Space kept free inside a layout group's rectangle, in canvas units.
struct UIPadding {
    float Left = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;
    float Bottom = 0.0f;
    static void Describe(RecordBuilder<UIPadding>& r);
};

// Places the active children of its element one after the other, top to bottom (vertical) or
// left to right (horizontal), Spacing apart inside the padding. Along each axis it either
// sets the children's sizes (to their preferred size, sharing out the free space when
// ChildForceExpand is on) or keeps the sizes they have. The children's anchors are set to the
// upper-left corner. Its own preferred size is what the children need.
class LayoutGroup : public Component, public LayoutSource {
    PW_TYPE(LayoutGroup)
public:
    UIPadding Padding;
    float Spacing = 0.0f;
    UIAlignment ChildAlignment = UIAlignment::UpperLeft;
    bool ChildControlWidth = true;
    bool ChildControlHeight = true;
    bool ChildForceExpandWidth = true;
    bool ChildForceExpandHeight = true;

    static void Describe(TypeBuilder<LayoutGroup>& t);

    // Sets the children's positions and (where controlled) sizes.
    virtual void Arrange();
    Vec2 PreferredSize(float width) override;

protected:
    // The active children with a rectangle, in order: what a layout places.
    std::vector<UIRect*> LaidOutChildren() const;
    virtual bool IsVertical() const = 0;
};

} // namespace pw
