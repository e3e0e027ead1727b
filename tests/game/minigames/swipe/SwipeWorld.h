#pragma once

#include "game/minigames/swipe/SplinterGame.h"
#include "game/minigames/swipe/UISwipeableCardBasic.h"
#include "game/minigames/swipe/UISwipeableViewBasic.h"
#include "platform/core/ObjectReader.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pw::test {

// A screen canvas of 1280 x 720 (with no window, a canvas unit is a pixel) with a card stack in
// its centre:
// cards 300 x 400 units (fly-off 360 units, threshold 100), made from an in-memory template
// with a picture, a text and the like and nope stamps, as a designer lays them out.
class SwipeWorld : public ::testing::Test {
protected:
    SwipeWorld();

    static WorldOptions Options();
    static Value CardTemplate();
    static Value StackData();

    // Builds the canvas with the stack (and, with a game, a SplinterGame with a state machine
    // whose events are traced). Returns the stack's object.
    Object* Build(const Value& extraRoot = nullptr);
    std::vector<game::BasicCardData> Entries(int count) const;

    // The swiper's target card (the top card).
    game::UISwipeableCardBasic* Top() const;
    // The card that is not the top one, or nullptr.
    game::UISwipeableCardBasic* Bottom() const;
    // Steps until the card moves of SwipeDuration are over.
    void Settle() { w.StepSeconds(0.4); }
    int MachineEvents(const std::string& machine, const std::string& event) const;

    TestWorld w;
    game::UISwipeableViewBasic* view = nullptr;
    game::UISwiper* swiper = nullptr;
};

} // namespace pw::test
