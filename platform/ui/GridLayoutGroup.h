#pragma once

#include "platform/ui/LayoutGroup.h"

namespace pw {

// Places its active children in cells of CellSize, top to bottom and then column after column:
// a column holds MaxRows children (0: all of them) and the next ones start a new column to its
// right, ColumnSpacing apart (Spacing is the gap between rows). The block of columns sits in the
// rectangle as ChildAlignment says; a child keeps its own size where it fits its cell and is
// shrunk to the cell where it does not, centred in its cell.
class GridLayoutGroup : public LayoutGroup {
    PW_TYPE(GridLayoutGroup)
public:
    // Canvas units; default 100 x 100.
    Vec2 CellSize{100.0f, 100.0f};
    // Canvas units between columns; default 0.
    float ColumnSpacing = 0.0f;
    // Children per column; 0 (default) puts them all in one column.
    int MaxRows = 0;

    static void Describe(TypeBuilder<GridLayoutGroup>& t);

    // Columns and rows the active children take.
    Vec2 GridShape() const;
    void Arrange() override;
    Vec2 PreferredSize(float width) override;

protected:
    bool IsVertical() const override { return true; }
};

} // namespace pw
