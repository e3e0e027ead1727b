/*
 * Checks the layout groups and the size fitter by building small hierarchies, calling UpdateLayout
 * on the canvas and comparing edges and sizes. Nothing is measured before that call, and it is
 * needed again after a child is added. Parents are centred on their own origin with y pointing up,
 * so the top of a 400 high list is at 200 and children further down have smaller y values.
 */
#include "UITestScene.h"

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// The upper edge of a child in its parent's space.
float TopOf(Object* o) {
    // The rectangle is relative to the child's own pivot, so adding the local position moves the
    // edge into the parent's space.
    return o->LocalPosition().y + o->Get<UIRect>()->GetRect().Max().y;
}
float LeftOf(Object* o) {
    return o->LocalPosition().x + o->Get<UIRect>()->GetRect().X;
}

// The paddings are left 10, right 10, top 20 and bottom 0. A starts at 200 - 20 = 180 and B at 180
// - 40 - 5 = 135. The inactive child lies between them and must add neither its height of 1000 nor
// a second spacing.
TEST(VerticalLayoutGroup, StacksChildrenTopDownInsideThePadding) {
    test::UIScene s;
    Object* list = s.Element("List", {300, 400});
    auto* group = list->Add<VerticalLayoutGroup>();
    group->Padding = {10, 10, 20, 0};
    group->Spacing = 5;
    group->ChildControlHeight = false;
    group->ChildForceExpandHeight = false;
    Object* a = s.Element("A", {50, 40}, {0, 0}, list);
    Object* hidden = s.Element("Hidden", {50, 1000}, {0, 0}, list);
    hidden->SetActive(false);
    Object* b = s.Element("B", {50, 60}, {0, 0}, list);
    s.TheCanvas->UpdateLayout();
    EXPECT_FLOAT_EQ(TopOf(a), 200.0f - 20.0f);
    EXPECT_FLOAT_EQ(TopOf(b), 200.0f - 20.0f - 40.0f - 5.0f);
    // Widths are controlled and expanded to the inner width; heights are kept.
    EXPECT_FLOAT_EQ(a->Get<UIRect>()->Width(), 280.0f);
    EXPECT_FLOAT_EQ(LeftOf(a), -150.0f + 10.0f);
    EXPECT_FLOAT_EQ(b->Get<UIRect>()->Height(), 60.0f);
    // The sum is 125: the top padding, both heights and one spacing, with nothing for the bottom.
    EXPECT_FLOAT_EQ(group->PreferredSize(300.0f).y, 20.0f + 40.0f + 5.0f + 60.0f);
}

// The row is 300 wide and the children use 20, so each gets 10 + 280 / 2 = 150. A then covers -150
// to 0, which puts the left edge of B at 0.
TEST(HorizontalLayoutGroup, SharesTheFreeSpaceWhenExpanding) {
    test::UIScene s;
    Object* row = s.Element("Row", {300, 50});
    row->Add<HorizontalLayoutGroup>();
    Object* a = s.Element("A", {10, 10}, {0, 0}, row);
    Object* b = s.Element("B", {10, 10}, {0, 0}, row);
    s.TheCanvas->UpdateLayout();
    // No content asks for a size, so each takes its current width plus half the free space.
    EXPECT_FLOAT_EQ(a->Get<UIRect>()->Width(), 150.0f);
    EXPECT_FLOAT_EQ(LeftOf(b), 0.0f);
    EXPECT_FLOAT_EQ(b->Get<UIRect>()->Height(), 50.0f);
}

TEST(ContentSizeFitter, GivesAWrappedTextTheHeightOfItsLines) {
    test::UIScene s;
    Object* label = s.Element("Label", {120, 10});
    auto* text = label->Add<Text>();
    text->FontSize = 20;
    text->SetText("one two three four five six");
    label->Add<ContentSizeFitter>()->VerticalFit = FitMode::PreferredSize;
    s.TheCanvas->UpdateLayout();
    Fonts& fonts = s.T.TheWorld.Get<Fonts>();
    // Lines count from 0, so the last character's line plus one is the number of lines. Taking it
    // from the layout keeps the test independent of the font's widths.
    int lines = text->Layout().Chars.back().Line + 1;
    EXPECT_GT(lines, 1);
    EXPECT_FLOAT_EQ(label->Get<UIRect>()->Width(), 120.0f);
    EXPECT_NEAR(label->Get<UIRect>()->Height(), fonts.LineHeight(20.0f) * static_cast<float>(lines), 1e-3f);
}

// One child needs no spacing, so the list is 50 high. The second adds its 70 and one gap of 10,
// which makes 130.
TEST(ContentSizeFitter, AGroupFittedToItsChildrenGrowsWithThem) {
    test::UIScene s;
    Object* list = s.Element("Conversation", {300, 10});
    auto* group = list->Add<VerticalLayoutGroup>();
    group->ChildControlHeight = false;
    group->Spacing = 10;
    list->Add<ContentSizeFitter>()->VerticalFit = FitMode::PreferredSize;
    s.Element("M1", {100, 50}, {0, 0}, list);
    s.TheCanvas->UpdateLayout();
    EXPECT_FLOAT_EQ(list->Get<UIRect>()->Height(), 50.0f);
    s.Element("M2", {100, 70}, {0, 0}, list);
    s.TheCanvas->UpdateLayout();
    EXPECT_FLOAT_EQ(list->Get<UIRect>()->Height(), 130.0f);
}

} // namespace
// Cells fill downwards first, two to a column, so five items need three columns and the fifth
// stands alone in the last. The preferred size is 3 * 100 + 2 * 20 = 340 by 2 * 50 + 10 = 110.
TEST(GridLayoutGroup, FillsColumnsOfMaxRowsCentredAsAligned) {
    test::UIScene s;
    Object* list = s.Element("List", {400, 300}); // x -200..200, y -150..150
    auto* grid = list->Add<GridLayoutGroup>();
    grid->CellSize = {100, 50};
    grid->Spacing = 10;
    grid->ColumnSpacing = 20;
    grid->MaxRows = 2;
    grid->ChildAlignment = UIAlignment::UpperCenter;
    std::vector<Object*> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(s.Element("Item" + std::to_string(i), {i == 4 ? 300.0f : 80.0f, 40}, {0, 0}, list));
    }
    s.TheCanvas->UpdateLayout();
    EXPECT_EQ(grid->GridShape(), Vec2(3, 2));
    // Three columns of 100 with 20 between: 340 wide, centred from x -170.
    struct Place {
        int Item;
        float Left;
        float Top;
    };
    // Children are centred in their cells. Item 0 is 80 x 40 in a cell of 100 x 50 that starts at
    // (-170, 150), so it moves in by 10 and down by 5. Item 1 is one row lower, 50 + 10, with its
    // top at 85. Item 4 fills the width of its cell and so starts at the column's own edge, 70.
    for (const Place& p : {Place{0, -160, 145}, Place{1, -160, 85}, Place{2, -40, 145}, Place{4, 70, 145}}) {
        SCOPED_TRACE(p.Item);
        EXPECT_FLOAT_EQ(LeftOf(items[static_cast<std::size_t>(p.Item)]), p.Left);
        EXPECT_FLOAT_EQ(TopOf(items[static_cast<std::size_t>(p.Item)]), p.Top);
    }
    // A child wider than its cell is shrunk to it; one that fits keeps its size.
    EXPECT_FLOAT_EQ(items[4]->Get<UIRect>()->Width(), 100.0f);
    EXPECT_FLOAT_EQ(items[4]->Get<UIRect>()->Height(), 40.0f);
    EXPECT_FLOAT_EQ(items[0]->Get<UIRect>()->Width(), 80.0f);
    EXPECT_EQ(grid->PreferredSize(-1.0f), Vec2(340, 110));
}

} // namespace pw
