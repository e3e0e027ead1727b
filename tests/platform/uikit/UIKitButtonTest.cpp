/*
 * Builds a small menu from JSON and checks which button events reach their listeners. The fixture
 * wires a button's click and pointer-down actions to one counting component, so the total tells
 * which action ran. The tests then call the button directly, without input or frame steps, and
 * read that total or a local counter.
 */
#include "platform/uikit/UIKitButton.h"

#include "platform/core/ObjectReader.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// A designer target that counts its calls.
class Tally : public Component {
    PW_TYPE(Tally)
public:
    int Count = 0;
    static void Describe(TypeBuilder<Tally>& t) { t.Method("Add", &Tally::Add); }
    void Add(int n) { Count += n; }
};
PW_COMPONENT(Tally, Component)

class UIKitButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ObjectReader reader(t.TheWorld, "Menu.json");
        reader.ReadObjects(Value::parse(R"([
          {"name": "Counter", "id": "counter", "components": [{"type": "Tally"}]},
          {"name": "Play", "components": [{"type": "UIKitButton",
            "ClickAction": [{"target": "#counter", "type": "Tally", "method": "Add", "args": [1]}],
            "PointerDownAction": [{"target": "#counter", "type": "Tally", "method": "Add", "args": [10]}]}]}
        ])"),
                           t.MainScene, nullptr);
        reader.Finish();
        // A fatal failure here makes gtest skip the test body, so the null pointers below are not
        // used.
        ASSERT_EQ(reader.ErrorCount(), 0);
        button = t.TheWorld.FindObject("Play")->Get<UIKitButton>();
        tally = t.TheWorld.FindObject("Counter")->Get<Tally>();
    }
    test::TestWorld t;
    UIKitButton* button = nullptr;
    Tally* tally = nullptr;
};

TEST_F(UIKitButtonTest, ClickRaisesTheWiredCallsAndPointerDownOnlyWhenSwitchedOn) {
    button->Click();
    EXPECT_EQ(tally->Count, 1);
    button->PointerDown();
    EXPECT_EQ(tally->Count, 1);
    button->PointerDownEnabled = true;
    button->PointerDown();
    EXPECT_EQ(tally->Count, 11);
}

TEST_F(UIKitButtonTest, ReplacedClickActionHasOnlyTheNewListener) {
    int calls = 0;
    button->ReplaceClickAction([&] { ++calls; });
    button->Click();
    button->Click();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(tally->Count, 0); // the designer's wiring is gone
    EXPECT_EQ(button->ClickAction.ListenerCount(), 1u);

    button->PointerDownEnabled = true;
    button->ReplacePointerDownAction([&] { calls += 100; });
    button->PointerDown();
    // Two clicks gave 2 and the pointer down adds 100; 103 or more would mean an extra call.
    EXPECT_EQ(calls, 102);
    EXPECT_EQ(tally->Count, 0);
}

TEST_F(UIKitButtonTest, ButtonThatIsNotInteractableOrDisabledRaisesNothing) {
    button->PointerDownEnabled = true;
    button->Interactable = false;
    button->Click();
    button->PointerDown();
    // Restored so that the next click is stopped by the disabled state alone.
    button->Interactable = true;
    button->SetEnabled(false);
    button->Click();
    EXPECT_EQ(tally->Count, 0);
}

} // namespace
} // namespace pw
