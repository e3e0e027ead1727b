// The props a chapter waits for the player to click show that they are to be clicked.
#include "e2e/DemoScene.h"

#include "game/pointer/IdleClickHint.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace pw::e2e {
namespace {

struct WaitingProp {
    const char* Scene;
    const char* Spot; // the clickable spot the chapter activates when it waits for the click
};

class ClickHint : public ::testing::TestWithParam<WaitingProp> {};

TEST_P(ClickHint, ShowsAfterAFewIdleSecondsAndHidesOnAPress) {
    DemoScene demo(GetParam().Scene);
    Object* spot = demo.Find(GetParam().Spot);
    ASSERT_NE(spot, nullptr);
    auto* hint = spot->Get<game::IdleClickHint>();
    ASSERT_NE(hint, nullptr) << GetParam().Spot << " has no idle hint";
    Object* indicator = hint->Hint.Get();
    ASSERT_NE(indicator, nullptr);

    // The state machine activates the spot when the story waits for the click.
    spot->SetActive(true);
    demo.T.StepSeconds(1.0);
    EXPECT_FALSE(indicator->ActiveInHierarchy()) << "shown before the player had time to look";
    demo.T.StepSeconds(3.0);
    EXPECT_TRUE(indicator->ActiveInHierarchy());
    // It lies over the spot, so it points at what is to be clicked.
    EXPECT_TRUE(Overlap(demo.ScreenRect(*indicator), demo.ScreenRect(*spot)));

    // A press anywhere starts the wait afresh.
    char line[64];
    std::snprintf(line, sizeof line, "%.4f tap 40 40\n", demo.T.Now());
    demo.W().Get<Input>().LoadScriptText(line, "test.txt");
    demo.T.Step(2);
    EXPECT_FALSE(indicator->ActiveInHierarchy());
    demo.T.StepSeconds(3.5);
    EXPECT_TRUE(indicator->ActiveInHierarchy());

    // Once the click is made the spot goes, and the hint with it.
    spot->SetActive(false);
    demo.T.Step();
    EXPECT_FALSE(indicator->ActiveInHierarchy());
    spot->SetActive(true);
    demo.T.Step();
    EXPECT_FALSE(indicator->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Demo, ClickHint,
                         ::testing::Values(WaitingProp{"Chapter1", "Bubbles/Panel1Bubbles/cupSpot"},
                                           WaitingProp{"Chapter2b", "Bubbles/Panel0Bubbles/vaseSpot"}),
                         [](const auto& param) { return std::string(param.param.Scene); });

} // namespace
} // namespace pw::e2e
