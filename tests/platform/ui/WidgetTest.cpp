/*
 * Drives the interactive widgets and canvas groups of a UIScene and checks the values, events and
 * screen positions that result. Some tests call a widget's pointer handlers directly with an event
 * from PointerAt, which skips hit testing; others feed SDL mouse events to Input and run a step,
 * so the click has to find its widget first. Change events go into a Recorder, whose list shows
 * both how often an event was raised and with what. Elements are placed in canvas units with y up
 * from the centre, pointer events in screen pixels with y down: an element at (0, 100) is centred
 * on screen pixel (400, 200).
 */
#include "UITestScene.h"

#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/DropdownItem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRaycaster.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace pw {
namespace {

// Records the first argument of every raise.
struct Recorder {
    std::vector<Value> Seen;
    DesignerEvent::Listener Listener() {
        // The lambda keeps this Recorder's address, so the Recorder must stay alive and in place
        // while the event can still be raised. A raise without arguments is stored as a default
        // Value, so the size of Seen is still the number of raises.
        return [this](const std::vector<Value>& args) { Seen.push_back(args.empty() ? Value() : args[0]); };
    }
};

// Press and current position are the same, so the event describes a pointer that has not moved
// since it went down.
PointerEvent PointerAt(Vec2 position) {
    PointerEvent e;
    e.Position = position;
    e.PressPosition = position;
    return e;
}

TEST(Slider, RaisesItsChangeEventOnceForEachNewValue) {
    test::UIScene s;
    auto* slider = s.Element("Volume", {200, 20})->Add<Slider>();
    Recorder changes;
    slider->OnValueChanged.AddListener(changes.Listener());
    slider->SetValue(0.25f);
    slider->SetValue(0.25f);
    slider->SetValue(3.0f); // clamped to the maximum
    slider->SetValueWithoutNotify(0.5f);
    // Of the four calls only two are recorded: 0.25 the first time and 3.0, which arrives as 1.0.
    // The repeated 0.25 changes nothing and the 0.5 is set without notifying.
    ASSERT_EQ(changes.Seen.size(), 2u);
    EXPECT_FLOAT_EQ(changes.Seen[0].get<float>(), 0.25f);
    EXPECT_FLOAT_EQ(changes.Seen[1].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    // The maximum is raised before the next value is set, or 6.6 would be clamped to 1. The
    // expected 7 also tells rounding from truncation, which would give 6.
    slider->MaxValue = 10.0f;
    slider->WholeNumbers = true;
    slider->SetValue(6.6f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 7.0f);
}

TEST(Slider, APressAlongTheTrackSetsTheValueAndStretchesTheFill) {
    test::UIScene s;
    Object* track = s.Element("Track", {200, 20});
    auto* slider = track->Add<Slider>();
    Object* fill = s.Element("Fill", {0, 0}, {0, 0}, track);
    slider->FillRect = Ref<UIRect>(fill->Get<UIRect>());
    // The track spans screen x 300..500; x 350 is a quarter of the way.
    slider->OnPointerDown(PointerAt({350, 300}));
    EXPECT_NEAR(slider->GetValue(), 0.25f, 1e-4f);
    // The fill was created with no size, so its width comes from the slider: a quarter of the 200
    // unit track is 50.
    EXPECT_NEAR(fill->Get<UIRect>()->Width(), 50.0f, 1e-3f);
    // With the direction reversed the same point is measured from the right end: (500 - 350) / 200
    // = 0.75.
    slider->Direction = SliderDirection::RightToLeft;
    slider->OnDrag(PointerAt({350, 300}));
    EXPECT_NEAR(slider->GetValue(), 0.75f, 1e-4f);
}

TEST(Dropdown, SelectingAnotherOptionRaisesTheChangeAndShowsItsLabel) {
    test::UIScene s;
    Object* box = s.Element("Resolution", {200, 40});
    auto* caption = s.Element("Caption", {200, 40}, {0, 0}, box)->Add<Text>();
    auto* dropdown = box->Add<Dropdown>();
    dropdown->CaptionText = Ref<TextBase>(caption);
    dropdown->AddOptions({"800x600", "1280x720", "1920x1080"});
    // No value has been set yet: adding the options is enough to show the first one's label.
    EXPECT_EQ(caption->GetText(), "800x600");
    Recorder changes;
    dropdown->OnValueChanged.AddListener(changes.Listener());
    dropdown->SetValue(2);
    dropdown->SetValue(2);
    dropdown->SetValue(-4); // clamped to the first option
    // The second SetValue(2) is silent because the value is already 2. The -4 becomes 0, which
    // differs from 2 and so is raised as a change.
    ASSERT_EQ(changes.Seen.size(), 2u);
    EXPECT_EQ(changes.Seen[0].get<int>(), 2);
    EXPECT_EQ(changes.Seen[1].get<int>(), 0);
    EXPECT_EQ(caption->GetText(), "800x600");
}

TEST(Dropdown, AClickOpensTheListAndAClickOnARowSelectsIt) {
    test::UIScene s;
    Object* box = s.Element("Fullscreen", {200, 40});
    auto* dropdown = box->Add<Dropdown>();
    dropdown->AddOptions({"On", "Off"});
    dropdown->OnPointerClick(PointerAt({400, 300}));
    ASSERT_TRUE(dropdown->IsExpanded());
    auto items = box->GetAllInChildren<DropdownItem>();
    ASSERT_EQ(items.size(), 2u);
    // The row's handler is called directly, so the position in the event does not have to lie on
    // the row.
    items[1]->OnPointerClick(PointerAt({0, 0}));
    EXPECT_EQ(dropdown->GetValue(), 1);
    EXPECT_FALSE(dropdown->IsExpanded());
    // The list counts as closed at once, but its rows are looked for only after a step, so their
    // removal may wait until then.
    s.T.Step();
    EXPECT_TRUE(box->GetAllInChildren<DropdownItem>(true).empty());
}

// The open list's rectangle on screen (x, y from the top-left, width, height).
Vec4 ListOnScreen(test::UIScene& s, Dropdown& dropdown) {
    // Brings the layout up to date before the rectangle is read, as the list may have been opened
    // just now.
    s.TheCanvas->UpdateLayout();
    auto* rect = dropdown.ListObject()->Get<UIRect>();
    RectArea r = rect->GetRect();
    Vec2 a;
    Vec2 b;
    s.TheCanvas->LocalToScreen(rect->GetObject(), {r.X, r.Y, 0.0f}, nullptr, a);
    s.TheCanvas->LocalToScreen(rect->GetObject(), {r.X + r.Width, r.Y + r.Height, 0.0f}, nullptr, b);
    // Canvas y points up and screen y down, so b, the upper right corner, has the smaller screen
    // y. Corners a = (300, 440) and b = (500, 320) give (300, 320, 200, 120).
    return {a.x, b.y, b.x - a.x, a.y - b.y};
}

TEST(Dropdown, AnOpenListMeetsThePointerBeforeTheWidgetsAfterIt) {
    test::UIScene s;
    Object* box = s.Element("Resolution", {200, 40}, {0, 100});
    box->Add<Image>();
    auto* dropdown = box->Add<Dropdown>();
    dropdown->AddOptions({"800x600", "1280x720"});
    Object* later = s.Element("Fullscreen", {200, 40}, {0, 30});
    later->Add<Image>();
    dropdown->Show();
    s.TheCanvas->UpdateLayout();
    // Screen y 230 lies on the later widget and on the list's first row.
    std::vector<Object*> hits = UIRaycaster::GraphicsAt(*s.TheCanvas, {400, 240});
    ASSERT_FALSE(hits.empty());
    // The first hit is resolved to the object that takes the pointer before the row is looked up,
    // as the graphic hit need not be on that object itself.
    auto* item = UIRaycaster::TargetFor(*hits[0], *s.TheCanvas)->Get<DropdownItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Index, 0);
}

TEST(Dropdown, TheListKeepsOnScreen) {
    struct Case {
        const char* Name;
        float Y;     // the drop-down's canvas y (the screen spans -300..300)
        int Options; // 60 units each
        bool Up;     // expected to open upwards
    };
    // In screen pixels: at y 200 the box ends at 120 and 180 units fit below. At -250 it ends at
    // 570, leaving 30, so the list goes up. 1200 units fit on neither side: at 0 both sides have
    // 280 and down wins the tie, at -100 there are 380 above against 180 below.
    const Case cases[] = {
        {"room below", 200, 3, false},
        {"near the bottom", -250, 3, true},
        {"too long either way", 0, 20, false},
        {"too long, more room above", -100, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::UIScene s;
        // Centred on screen x 750, the box spans 650 to 850, so a list merely lined up with it
        // would fail the check against 800.
        Object* box = s.Element("Box", {200, 40}, {350, c.Y}); // also past the right edge
        auto* dropdown = box->Add<Dropdown>();
        std::vector<std::string> options;
        for (int i = 0; i < c.Options; ++i) {
            options.push_back("Option " + std::to_string(i));
        }
        dropdown->AddOptions(options);
        // The last option is selected before the list opens. With 20 rows, 1200 units have to show
        // in 380 or fewer, so the row can only be visible if the list opens scrolled to it.
        dropdown->SetValue(c.Options - 1);
        dropdown->Show();
        Vec4 list = ListOnScreen(s, *dropdown);
        EXPECT_GE(list.x, 0.0f);
        EXPECT_GE(list.y, 0.0f);
        EXPECT_LE(list.x + list.z, 800.0f);
        EXPECT_LE(list.y + list.w, 600.0f);
        // The box's upper edge on screen: its centre at 300 - Y, less half its height of 40. For Y
        // = -250 that is 530, where a list opening upwards must end; one opening downwards starts
        // 40 further down.
        float boxTop = 300.0f - c.Y - 20.0f;
        if (c.Up) {
            EXPECT_NEAR(list.y + list.w, boxTop, 0.5f);
        } else {
            EXPECT_NEAR(list.y, boxTop + 40.0f, 0.5f);
        }
        // The selected (last) row is within the list's visible part.
        auto items = box->GetAllInChildren<DropdownItem>();
        // Rows scrolled out of view must exist too. The assertion also guards items.back(), which
        // is undefined on an empty vector.
        ASSERT_EQ(items.size(), static_cast<std::size_t>(c.Options));
        Vec2 rowCentre;
        s.TheCanvas->LocalToScreen(items.back()->GetObject(), {0, 0, 0}, nullptr, rowCentre);
        EXPECT_GT(rowCentre.y, list.y);
        EXPECT_LT(rowCentre.y, list.y + list.w);
    }
}

TEST(Dropdown, OpeningOneListClosesTheOther) {
    test::UIScene s;
    auto* first = s.Element("First", {200, 40}, {0, 100})->Add<Dropdown>();
    auto* second = s.Element("Second", {200, 40}, {0, -100})->Add<Dropdown>();
    first->AddOptions({"a", "b"});
    second->AddOptions({"c", "d"});
    first->OnPointerClick(PointerAt({400, 200}));
    second->OnPointerClick(PointerAt({400, 400}));
    // Nothing closes the first list explicitly; opening the second has to do it.
    EXPECT_FALSE(first->IsExpanded());
    EXPECT_TRUE(second->IsExpanded());
}

// A press and its release handed in together, as a touchpad's tap-to-click sends them, so
// both reach the same frame.
void ClickInOneInstant(test::UIScene& s, Vec2 screen) {
    Input& input = s.T.TheWorld.Get<Input>();
    // Both events are fed before the single step below. A widget that only looked at whether the
    // button is held at the end of the frame would miss the click.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(screen.x);
        e.button.y = static_cast<int>(screen.y);
        input.FeedSdlEvent(e);
    }
    s.T.Step();
}

TEST(Widgets, EachTakesAClickWhosePressAndReleaseComeInTheSameInstant) {
    {
        test::UIScene s;
        Object* box = s.Element("Resolution", {200, 40});
        // This click goes through hit testing, so the box needs a graphic for the pointer to land
        // on. Tests that call the handlers directly do without one.
        box->Add<Image>();
        auto* dropdown = box->Add<Dropdown>();
        dropdown->AddOptions({"800x600", "1280x720"});
        s.T.Step();
        ClickInOneInstant(s, {400, 300});
        ASSERT_TRUE(dropdown->IsExpanded()) << "drop-down";
        s.T.Step();
        // The second row of the open list, below the box.
        auto items = box->GetAllInChildren<DropdownItem>();
        ASSERT_EQ(items.size(), 2u);
        Vec2 row;
        s.TheCanvas->UpdateLayout();
        // Asking the canvas for the row's position keeps the click independent of row height and
        // of the side the list opens on.
        s.TheCanvas->LocalToScreen(items[1]->GetObject(), {0, 0, 0}, nullptr, row);
        ClickInOneInstant(s, row);
        EXPECT_EQ(dropdown->GetValue(), 1) << "drop-down row";
        EXPECT_FALSE(dropdown->IsExpanded());
    }
    {
        test::UIScene s;
        Object* ok = s.Element("Ok", {100, 40});
        ok->Add<Image>();
        auto* button = ok->Add<Button>();
        int clicks = 0;
        button->OnClick.AddListener([&](const std::vector<Value>&) { ++clicks; });
        s.T.Step();
        ClickInOneInstant(s, {400, 300});
        EXPECT_EQ(clicks, 1) << "button";
    }
    {
        test::UIScene s;
        Object* track = s.Element("Track", {200, 20});
        track->Add<Image>();
        auto* slider = track->Add<Slider>();
        s.T.Step();
        ClickInOneInstant(s, {350, 300});
        EXPECT_NEAR(slider->GetValue(), 0.25f, 1e-3f) << "slider";
    }
}

TEST(Button, ClicksOnlyWhileInteractable) {
    test::UIScene s;
    Object* group = s.Element("Group", {300, 300});
    auto* canvasGroup = group->Add<CanvasGroup>();
    auto* button = s.Element("Ok", {100, 40}, {0, 0}, group)->Add<Button>();
    int clicks = 0;
    button->OnClick.AddListener([&](const std::vector<Value>&) { ++clicks; });
    button->OnPointerClick(PointerAt({400, 300}));
    // Only the group is switched off here while the button's own flag stays on, so this click
    // tests the inherited state.
    canvasGroup->Interactable = false;
    button->OnPointerClick(PointerAt({400, 300}));
    // The group is switched back on so that the button's own flag alone must stop the last
    // attempt. That attempt uses Click(), which shows the check is not limited to the pointer
    // handler.
    canvasGroup->Interactable = true;
    button->Interactable = false;
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST(CanvasGroup, AlphaMultipliesDownToAGroupThatIgnoresItsParents) {
    test::UIScene s;
    Object* outer = s.Element("Outer", {10, 10});
    outer->Add<CanvasGroup>()->Alpha = 0.5f;
    Object* inner = s.Element("Inner", {10, 10}, {0, 0}, outer);
    inner->Add<CanvasGroup>()->Alpha = 0.5f;
    Object* leaf = s.Element("Leaf", {10, 10}, {0, 0}, inner);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.25f);
    // The inner group now drops the outer factor but keeps its own, so the leaf goes from 0.5 *
    // 0.5 = 0.25 to 0.5.
    inner->Get<CanvasGroup>()->IgnoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.5f);
    outer->Get<CanvasGroup>()->BlocksRaycasts = false;
    EXPECT_TRUE(CanvasGroup::BlocksRaysAt(*leaf)); // the chain stops at the ignoring group
}

// A 500 unit high content in a 100 unit high viewport, which leaves a scroll range of 400. Both
// are centred, so the content's anchored y runs from -200 at the top to 200 at the bottom.
struct ScrollFixture {
    test::UIScene S;
    ScrollView* View = nullptr;
    UIRect* Content = nullptr;
    ScrollFixture() {
        Object* view = S.Element("Scroll", {200, 100});
        View = view->Add<ScrollView>();
        Content = S.Element("Content", {200, 500}, {0, 0}, view)->Get<UIRect>();
        View->Content = Ref<UIRect>(Content);
        View->Horizontal = false;
    }
};

TEST(ScrollView, TheNormalisedPositionRunsFromTheBottomToTheTop) {
    ScrollFixture f;
    f.View->SetVerticalNormalizedPosition(1.0f);
    // Top: the content's upper edge at the viewport's upper edge.
    EXPECT_NEAR(f.Content->AnchoredPosition().y, -200.0f, 1e-3f);
    // At the bottom the lower edges meet: 200 - 250 = -50, half the viewport's height below its
    // centre. In general y = 200 - 400 * position.
    f.View->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(f.Content->AnchoredPosition().y, 200.0f, 1e-3f);
    f.View->SetVerticalNormalizedPosition(0.1f);
    EXPECT_NEAR(f.View->VerticalNormalizedPosition(), 0.1f, 1e-4f);
    f.View->SetVerticalNormalizedPosition(7.0f);
    EXPECT_NEAR(f.View->VerticalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST(ScrollView, DraggingMovesTheContentWithThePointerWithinItsRange) {
    ScrollFixture f;
    f.View->SetVerticalNormalizedPosition(1.0f);
    // The listener is added after the starting position is set, so that call cannot add to the
    // count.
    Recorder changes;
    f.View->OnValueChanged.AddListener(changes.Listener());
    f.View->OnBeginDrag(PointerAt({400, 300}));
    // Dragging up by 100 pixels scrolls 100 units towards the bottom (of a 400 unit range).
    f.View->OnDrag(PointerAt({400, 200}));
    EXPECT_NEAR(f.View->VerticalNormalizedPosition(), 0.75f, 1e-4f);
    // 1200 pixels from the start is far more than the range, so the position stops at 0 instead of
    // going negative.
    f.View->OnDrag(PointerAt({400, -900}));
    EXPECT_NEAR(f.View->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    f.View->OnEndDrag(PointerAt({400, -900}));
    // The drag has ended, so this move must neither scroll nor raise the event; the count of two
    // below depends on it.
    f.View->OnDrag(PointerAt({400, 300}));
    EXPECT_NEAR(f.View->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    ASSERT_EQ(changes.Seen.size(), 2u);
    // The event's argument holds both axes; index 1 is the vertical position.
    EXPECT_NEAR(changes.Seen[0][1].get<float>(), 0.75f, 1e-4f);
}

// A designer target for event-trigger entries.
class PressCounter : public Component {
    PW_TYPE(PressCounter)
public:
    int Presses = 0;
    // Starts at a value the test never sends, so a call that did not arrive cannot pass for one at
    // x 42.
    float LastX = -1.0f;
    static void Describe(TypeBuilder<PressCounter>& t) {
        // Makes the method callable by name. The string has to match the Method of the
        // DesignerCall in the test below.
        t.Method("PointerDown", &PressCounter::PointerDown);
    }
    void PointerDown(Value event) {
        ++Presses;
        // The event arrives as a Value with named fields; element 0 of its position is x.
        LastX = event["Position"][0].get<float>();
    }
};
PW_COMPONENT(PressCounter, Component)

TEST(EventTrigger, CallsTheOperationsOfMatchingEntriesWithThePointerEvent) {
    test::UIScene s;
    Object* canvasImage = s.Element("Drawing", {100, 100});
    auto* counter = canvasImage->Add<PressCounter>();
    auto* trigger = canvasImage->Add<EventTrigger>();
    EventTriggerEntry entry;
    entry.EventID = TriggerEvent::PointerDown;
    DesignerCall call;
    call.Target = Ref<Object>(canvasImage);
    call.TargetGiven = true;
    call.Type = "PressCounter";
    call.Method = "PointerDown";
    // push_back stores a copy, so the call has to be filled in completely before this line, and
    // likewise the entry before it goes to the trigger.
    entry.Callback.Calls.push_back(call);
    trigger->Entries.push_back(entry);
    int drags = 0;
    // A listener added from code works beside the designer entries and is also matched by event
    // kind.
    trigger->AddListener(TriggerEvent::Drag, [&](const std::vector<Value>&) { ++drags; });
    trigger->OnPointerDown(PointerAt({42, 7}));
    // Neither the entry nor the listener is for this event, so it must leave both counts alone.
    trigger->OnPointerUp(PointerAt({42, 7}));
    trigger->OnDrag(PointerAt({43, 7}));
    EXPECT_EQ(counter->Presses, 1);
    // 42 is the x of the press; 43 would mean that the drag had reached the PointerDown entry.
    EXPECT_FLOAT_EQ(counter->LastX, 42.0f);
    EXPECT_EQ(drags, 1);
}

} // namespace
} // namespace pw
