// Chapter 4's win as the player sees it.
#include "e2e/DemoScene.h"

#include "platform/fsm/StateMachine.h"

#include <gtest/gtest.h>

namespace pw::e2e {
namespace {

// Drives the story machine directly with two events, At1 to reach Card and EndGameExternal to
// reach Won, and checks in each state that exactly one of the two girls is active.
TEST(Chapter4Prize, TheGirlSmilesAtTheStarPrize) {
    DemoScene demo("Chapter4");
    StateMachine* machine = nullptr;
    for (StateMachine* m : demo.W().FindAll<StateMachine>(true)) {
        // The pointer stays null unless a machine has this name.
        machine = m->Name == "Chapter4" ? m : machine;
    }
    ASSERT_NE(machine, nullptr);
    Object* worried = demo.Find("Content/Content1/Girl");
    Object* smiling = demo.Find("Content/Content1/GirlSmiling");
    ASSERT_NE(worried, nullptr);
    ASSERT_NE(smiling, nullptr) << "no smiling girl in the prize panel";
    demo.T.StepSeconds(1.0);
    machine->SendEvent("At1");
    demo.T.StepSeconds(0.5);
    // Checking the state first tells a story that did not move from a wrong picture.
    ASSERT_EQ(machine->CurrentState(), "Card");
    EXPECT_TRUE(worried->ActiveInHierarchy()) << "she frets while she rubs the card";
    EXPECT_FALSE(smiling->ActiveInHierarchy());

    machine->SendEvent("EndGameExternal"); // the card is rubbed off: "A star prize!"
    demo.T.StepSeconds(0.5);
    ASSERT_EQ(machine->CurrentState(), "Won");
    EXPECT_FALSE(worried->ActiveInHierarchy());
    EXPECT_TRUE(smiling->ActiveInHierarchy());
}

} // namespace
} // namespace pw::e2e
