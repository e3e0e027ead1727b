/*
 * Derives a grid's shape from the child count and MaxRows, and from it both the size the group
 * asks for and each child's place. GridShape and Arrange use the same child list, so the shape
 * fits what is placed. Cells are reckoned downwards from the upper-left corner and turned into
 * anchored positions, whose y runs upwards, only at the end.
 */
#include "platform/ui/GridLayoutGroup.h"

#include "platform/ui/UIRect.h"

#include <algorithm>
#include <vector>

namespace pw {

PW_COMPONENT(GridLayoutGroup, LayoutGroup)

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& t) {
    t.Field("CellSize", &GridLayoutGroup::CellSize);
    t.Field("ColumnSpacing", &GridLayoutGroup::ColumnSpacing);
    t.Field("MaxRows", &GridLayoutGroup::MaxRows);
}

Vec2 GridLayoutGroup::GridShape() const {
    int count = static_cast<int>(LaidOutChildren().size());
    if (count == 0) {
        return {0.0f, 0.0f};
    }
    int rows = MaxRows > 0 ? std::min(MaxRows, count) : count;
    // Rounded up, so that a part-filled column counts: 7 children with MaxRows 3 give (7 + 2) / 3
    // = 3 columns.
    int columns = (count + rows - 1) / rows;
    return {static_cast<float>(columns), static_cast<float>(rows)};
}

Vec2 GridLayoutGroup::PreferredSize(float /*width*/) {
    Vec2 shape = GridShape();
    Vec2 size{0.0f};
    if (shape.x > 0.0f) {
        // Gaps lie only between cells: 3 columns of 100 with ColumnSpacing 10 take 320.
        size = {shape.x * CellSize.x + (shape.x - 1.0f) * ColumnSpacing,
                shape.y * CellSize.y + (shape.y - 1.0f) * Spacing};
    }
    return size + Vec2(Padding.Left + Padding.Right, Padding.Top + Padding.Bottom);
}

void GridLayoutGroup::Arrange() {
    auto* own = GetObject().Get<UIRect>();
    std::vector<UIRect*> children = LaidOutChildren();
    if (own == nullptr || children.empty()) {
        return;
    }
    RectArea r = own->GetRect();
    Vec2 inner{std::max(0.0f, r.Width - Padding.Left - Padding.Right),
               std::max(0.0f, r.Height - Padding.Top - Padding.Bottom)};
    Vec2 shape = GridShape();
    Vec2 block{shape.x * CellSize.x + (shape.x - 1.0f) * ColumnSpacing,
               shape.y * CellSize.y + (shape.y - 1.0f) * Spacing};
    // Offsets from the upper-left corner of the inner area, x to the right and y downwards.
    Vec2 start{(inner.x - block.x) * HorizontalFactor(ChildAlignment),
               (inner.y - block.y) * VerticalFactor(ChildAlignment)};
    const int rows = static_cast<int>(shape.y);
    for (std::size_t i = 0; i < children.size(); ++i) {
        UIRect* child = children[i];
        // Columns fill first: with 3 rows, index 4 lands in column 1, row 1. rows is at least 1
        // here, as an empty list has already returned.
        int column = static_cast<int>(i) / rows;
        int row = static_cast<int>(i) % rows;
        Vec2 size = glm::min(child->GetRect().Size(), CellSize);
        Vec2 cell{start.x + static_cast<float>(column) * (CellSize.x + ColumnSpacing),
                  start.y + static_cast<float>(row) * (CellSize.y + Spacing)};
        child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        child->SetSize(0, size.x);
        child->SetSize(1, size.y);
        Vec2 pivot = child->Pivot();
        // The position is that of the child's pivot: a child 60 wide in the first cell, 100 wide,
        // with pivot 0.5 and no offsets gets 20 + 30 = 50. pivot.y counts from the bottom, hence 1
        // - pivot.y.
        float x = Padding.Left + cell.x + (CellSize.x - size.x) * 0.5f + pivot.x * size.x;
        float y = Padding.Top + cell.y + (CellSize.y - size.y) * 0.5f + (1.0f - pivot.y) * size.y;
        child->SetAnchoredPosition({x, -y});
    }
}

} // namespace pw
