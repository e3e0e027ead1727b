/*
 * Checks the card stack itself, without a game on top: how many cards it builds, when a released
 * card flies off, how tilt, stamps and the next card's size follow a drag, and how two card
 * objects are recycled through a longer list. Each test builds the stack, gives it entries and
 * then moves the top card by direct calls, AutoSwipe or scripted pointer input. Offsets are in
 * canvas units, where the threshold is 100, a third of the card's width. A flight or spring back
 * takes several frames, so tests settle before reading the result.
 */
#include "SwipeWorld.h"

#include "platform/input/Input.h"
#include "platform/ui/RichText.h"

#include <cmath>

namespace pw::test {
namespace {

using game::SwipeDirection;
using game::UISwipeableCardBasic;

std::string TextOf(const UISwipeableCardBasic* card) {
    return card->profileText->GetText();
}

float LikeAlpha(const UISwipeableCardBasic* card) {
    return card->imgLike->GetAlpha();
}

float NopeAlpha(const UISwipeableCardBasic* card) {
    return card->imgNope->GetAlpha();
}

using SwipeStack = SwipeWorld;

// A list length and the number of card objects expected for it, which stops at two.
struct SizeCase {
    int entries;
    int cards;
};

class SwipeStackSize : public SwipeWorld, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SwipeStackSize, BuildsOneCardPerEntryUpToTwo) {
    const SizeCase c = GetParam();
    Object* stack = Build();
    view->UpdateData(Entries(c.entries));
    EXPECT_EQ(static_cast<int>(view->Cards().size()), c.cards);
    EXPECT_EQ(static_cast<int>(stack->ChildCount()), c.cards);
    if (c.entries == 1) {
        // A lone card is the top card and so has full size, not the reduced size of a card
        // underneath.
        EXPECT_FLOAT_EQ(Top()->GetObject().LocalScale().x, 1.0f);
    }
    if (c.cards == 2) {
        EXPECT_EQ(TextOf(Top()), "entry 0");
        EXPECT_EQ(TextOf(Bottom()), "entry 1");
        // The card underneath waits at 0.92 of full size until a drag makes it grow.
        EXPECT_FLOAT_EQ(Bottom()->GetObject().LocalScale().x, 0.92f);
    }
    // Without a card on top, the buttons do nothing.
    view->AutoSwipe(SwipeDirection::Right);
    EXPECT_EQ(view->IsAutoSwiping(), c.entries > 0);
}

INSTANTIATE_TEST_SUITE_P(Lists, SwipeStackSize,
                         ::testing::Values(SizeCase{0, 0}, SizeCase{1, 1}, SizeCase{2, 2}, SizeCase{3, 2},
                                           SizeCase{10, 2}));

// A horizontal release offset and whether the card should leave the stack from there.
struct ReleaseCase {
    float x;
    bool fliesOff;
};

class SwipeStackRelease : public SwipeWorld, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(SwipeStackRelease, ReleasedAtOneThirdSpringsBackAndJustBeyondFliesOff) {
    const ReleaseCase c = GetParam();
    Build();
    view->UpdateData(Entries(5));
    UISwipeableCardBasic* top = Top();
    top->Swipe(Vec2(c.x, 0.0f));
    top->EndSwipe();
    Settle();
    if (c.fliesOff) {
        // Recycled under the other card with the third entry.
        EXPECT_NE(Top(), top);
        EXPECT_EQ(TextOf(top), "entry 2");
        // Index 0 is the first sibling, which is drawn first and so lies beneath the other card.
        EXPECT_EQ(top->GetObject().SiblingIndex(), 0);
    } else {
        EXPECT_EQ(Top(), top);
        EXPECT_NEAR(top->GetObject().LocalPosition().x, 0.0f, 1e-4f);
        EXPECT_EQ(TextOf(top), "entry 0");
    }
}

// Half a unit to either side of the limit: the comparison is strict, and it is the same to the
// left and to the right.
INSTANTIATE_TEST_SUITE_P(Thresholds, SwipeStackRelease,
                         ::testing::Values(ReleaseCase{100.0f, false}, ReleaseCase{100.5f, true},
                                           ReleaseCase{-100.0f, false}, ReleaseCase{-100.5f, true}));

TEST_F(SwipeStack, ACardReleasedOffTheAxisFliesAlongTheLineThroughItsPosition) {
    Build();
    view->UpdateData(Entries(5));
    UISwipeableCardBasic* top = Top();
    EXPECT_EQ(top->ScreenSize(), 360);
    // The slope is 90 / 120 = 0.75, and the card starts at a distance of 150, well beyond the
    // threshold.
    top->Swipe(Vec2(120.0f, 90.0f));
    top->EndSwipe();
    float farthest = 0.0f;
    for (int i = 0; i < 15; ++i) {
        w.Step();
        const Vec3 p = top->GetObject().LocalPosition();
        // Once recycled, the card is back at the centre, where y / x would be zero divided by
        // zero.
        if (glm::length(p) > 1.0f) {
            EXPECT_NEAR(p.y / p.x, 0.75f, 1e-3f);
            farthest = std::max(farthest, glm::length(p));
        }
    }
    // The flight ends 360 units from the centre along the line, at about (288, 216). Positions are
    // sampled once per frame, so the farthest one seen may fall a little short.
    EXPECT_GT(farthest, 300.0f);
    EXPECT_LE(farthest, 360.0f + 1e-3f);
}

TEST_F(SwipeStack, ADragRightByHalfTheWidthTiltsFullyAndGrowsTheNextCard) {
    Build();
    view->UpdateData(Entries(5));
    UISwipeableCardBasic* top = Top();
    top->Swipe(Vec2(150.0f, 0.0f));
    // The rate is the offset over the threshold, 150 / 100, and is not capped. Tilt, stamp and
    // scale stop at their full values, as the checks below show.
    EXPECT_FLOAT_EQ(top->CurrentRate(150.0f), 1.5f);
    w.StepSeconds(0.05);
    // Clockwise: the z angle is -10 degrees.
    EXPECT_NEAR(top->GetObject().LocalEulerAngles().z, 350.0f, 1e-3f);
    EXPECT_FLOAT_EQ(LikeAlpha(top), 1.0f);
    EXPECT_FLOAT_EQ(NopeAlpha(top), 0.0f);
    EXPECT_FLOAT_EQ(Bottom()->GetObject().LocalScale().x, 1.0f);

    // Halfway to the threshold to the left: half the tilt the other way, the nope stamp at the
    // rate, and the card below on the curve (2t - t² of 0.5 = 0.75 of the way to full size).
    top->UpdatePosition(Vec3(-50.0f, 0.0f, 0.0f));
    w.StepSeconds(0.05);
    EXPECT_NEAR(top->GetObject().LocalEulerAngles().z, 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(NopeAlpha(top), 0.5f);
    EXPECT_FLOAT_EQ(LikeAlpha(top), 0.0f);
    EXPECT_NEAR(Bottom()->GetObject().LocalScale().x, 0.92f + 0.08f * 0.75f, 1e-5f);
}

TEST_F(SwipeStack, TwoCardObjectsServeALongListAndTheLastEntriesRunOut) {
    Object* stack = Build();
    view->UpdateData(Entries(5));
    for (int swipe = 1; swipe <= 5; ++swipe) {
        SCOPED_TRACE(swipe);
        ASSERT_NE(Top(), nullptr);
        // Takes turns between the sides, since recycling must work the same whichever way a card
        // leaves.
        view->AutoSwipe(swipe % 2 == 0 ? SwipeDirection::Left : SwipeDirection::Right);
        EXPECT_TRUE(view->IsAutoSwiping());
        Settle();
        EXPECT_FALSE(view->IsAutoSwiping());
        EXPECT_EQ(stack->ChildCount(), 2u);
        if (swipe == 4) {
            // The last entry lies on top; the recycled card under it stays hidden.
            EXPECT_EQ(TextOf(Top()), "entry 4");
            EXPECT_FALSE(Bottom()->GetObject().ActiveSelf());
        }
    }
    // Everything is swiped away: the buttons do nothing more.
    view->AutoSwipe(SwipeDirection::Right);
    EXPECT_FALSE(view->IsAutoSwiping());
    // Top still returns a card object after the last swipe, so an empty stack shows by that card
    // being inactive and not by a null pointer.
    EXPECT_FALSE(Top()->GetObject().ActiveSelf());
}

TEST_F(SwipeStack, RecyclingWalksAThousandEntriesWithTheSameTwoCards) {
    Object* stack = Build();
    view->UpdateData(Entries(1000));
    // The card objects are remembered here to show later that the same two are still in use and in
    // the same slots.
    auto* first = view->Cards()[0].Get();
    auto* second = view->Cards()[1].Get();
    for (int i = 0; i < 40; ++i) {
        view->AutoSwipe(SwipeDirection::Left);
        Settle();
    }
    EXPECT_EQ(stack->ChildCount(), 2u);
    EXPECT_EQ(view->Cards()[0].Get(), first);
    EXPECT_EQ(view->Cards()[1].Get(), second);
    // Each swipe moves on by one entry, so after 40 of them entry 40 is on top and 41 waits below.
    EXPECT_EQ(TextOf(Top()), "entry 40");
    EXPECT_EQ(TextOf(Bottom()), "entry 41");
}

TEST_F(SwipeStack, AutoSwipeRightFromRestFliesStraightRight) {
    Build();
    view->UpdateData(Entries(3));
    UISwipeableCardBasic* top = Top();
    view->AutoSwipe(SwipeDirection::Right);
    // Short enough to catch the card in flight, before recycling moves it back to the centre.
    w.StepSeconds(0.2);
    const Vec3 p = top->GetObject().LocalPosition();
    EXPECT_GT(p.x, 200.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    // Once recycled the card is back at the centre, upright, under the other one.
    Settle();
    EXPECT_FLOAT_EQ(top->GetObject().LocalPosition().x, 0.0f);
    EXPECT_EQ(top->GetObject().SiblingIndex(), 0);
    EXPECT_FLOAT_EQ(top->GetObject().LocalScale().x, 0.92f);
}

TEST_F(SwipeStack, RefreshedDataShowsOnTheNextRecycledCard) {
    Build();
    view->UpdateData(Entries(4));
    std::vector<game::BasicCardData> other = Entries(2);
    other[0].text = "new 0";
    view->RefreshData(other);
    view->AutoSwipe(SwipeDirection::Right);
    Settle();
    EXPECT_EQ(TextOf(Top()), "entry 1");
    // The card already on show keeps its old text. The recycled one takes the first entry of the
    // new list; going on at index 2 would run past its two entries.
    EXPECT_EQ(TextOf(Bottom()), "new 0");
}

TEST_F(SwipeStack, APointerDragMovesTheTopCardUnlessSwipingIsOff) {
    Build();
    view->UpdateData(Entries(3));
    UISwipeableCardBasic* top = Top();
    Input& input = w.TheWorld.Get<Input>();
    // A pixel is a canvas unit: 200 px is past the threshold of 100, 60 px short of it. The
    // drag begins 20 px from the press, so the card follows from there.
    swiper->CanSwipe = false;
    input.LoadScriptText("0.05 drag 640 360 840 360 0.2\n", "blocked");
    // The scripted drag lasts from 0.05 to 0.25 s, so it is over by now and would have moved the
    // card if it were allowed.
    w.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(top->GetObject().LocalPosition().x, 0.0f);

    swiper->CanSwipe = true;
    // Script times are points on the world's clock, so later scripts have to be offset from the
    // current time.
    const double now = w.Now();
    input.LoadScriptText(std::to_string(now + 0.05) + " down 640 360\n" + std::to_string(now + 0.1) +
                             " move 660 360\n" + std::to_string(now + 0.15) + " move 720 360\n",
                         "short");
    w.StepSeconds(0.2);
    EXPECT_TRUE(swiper->Dragging());
    EXPECT_NEAR(top->GetObject().LocalPosition().x, 60.0f, 2.0f);
    // The release is a script of its own, so the held position could be checked while the pointer
    // was still down.
    input.LoadScriptText(std::to_string(w.Now() + 0.02) + " up 720 360\n", "release");
    w.StepSeconds(0.5);
    EXPECT_EQ(Top(), top);
    EXPECT_NEAR(top->GetObject().LocalPosition().x, 0.0f, 1e-3f);

    // The 200 px less the 20 px used to begin the drag leave 180, past the threshold.
    input.LoadScriptText(std::to_string(w.Now() + 0.05) + " drag 640 360 840 360 0.2\n", "far");
    w.StepSeconds(0.8);
    EXPECT_NE(Top(), top);
    EXPECT_EQ(TextOf(top), "entry 2");
}

TEST_F(SwipeStack, ATemplateWithoutACardIsReportedAndTheStackStaysEmpty) {
    auto templ = std::make_shared<Template>();
    templ->Data = Value::parse(R"({"name": "Plain", "components": [{"type": "UIRect"}]})");
    w.TheWorld.Assets().Add("templates/Plain.json", templ);
    Build();
    // Replaces the template after Build and before UpdateData, which is when the cards are made
    // from it.
    view->_cardTemplate = AssetRef<Template>(templ);
    view->UpdateData(Entries(3));
    EXPECT_TRUE(view->Cards().empty());
    EXPECT_TRUE(w.Log.HasContaining(LogLevel::Error,
                                    "has no UISwipeableCard<BasicCardData, SwipeableViewNullContext>"));
    view->AutoSwipe(SwipeDirection::Left);
    EXPECT_FALSE(view->IsAutoSwiping());
    // An empty stack also has to get through ordinary frames, not just the calls above.
    w.Step(3);
}

TEST_F(SwipeStack, ACardWithoutItsStampsIsReportedOnceAndStillSwipes) {
    Value data = CardTemplate();
    // The stamps are removed from the data before it becomes a template, so both cards made from
    // it lack them.
    data["components"][2].erase("imgLike");
    data["components"][2].erase("imgNope");
    auto templ = std::make_shared<Template>();
    templ->Data = data;
    Build();
    view->_cardTemplate = AssetRef<Template>(templ);
    view->UpdateData(Entries(3));
    ASSERT_NE(Top(), nullptr);
    // The stamps are needed both during a drag and during an automatic swipe, so each of these
    // steps could add another report.
    Top()->Swipe(Vec2(60.0f, 0.0f));
    w.StepSeconds(0.1);
    view->AutoSwipe(SwipeDirection::Right);
    Settle();
    // The swipe has completed in spite of the missing stamps, and the next entry has moved up.
    EXPECT_EQ(TextOf(Top()), "entry 1");
    int reports = 0;
    for (const auto& [level, text] : w.Log.Lines) {
        reports += level == LogLevel::Error && text.find("imgLike is not set") != std::string::npos ? 1 : 0;
    }
    // One report per card object, however often the stamps are asked for.
    EXPECT_EQ(reports, 2);
}

} // namespace
} // namespace pw::test
