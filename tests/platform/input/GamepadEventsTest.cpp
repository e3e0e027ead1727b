// Gamepad events from SDL: buttons by their names, the left stick with its dead zone, and a pad
// that goes away letting go of what it held.
#include "platform/input/Input.h"
#include "support/TestWorld.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace pw {
namespace {

// Every event built in this file carries pad id 3, so the presses, the axis moves and the later
// removal all concern one pad.
SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = 3;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 3;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

TEST(GamepadEvents, ButtonsAndTheStickArriveAtTheNextInputMoment) {
    test::TestWorld t;
    Input& in = t.TheWorld.Get<Input>();
    in.FeedSdlEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    in.FeedSdlEvent(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    in.FeedSdlEvent(Axis(SDL_CONTROLLER_AXIS_LEFTY, 3000));    // inside the dead zone
    in.FeedSdlEvent(Axis(SDL_CONTROLLER_AXIS_RIGHTX, -32767)); // not the left stick: ignored
    // Feeding only queues: the press shows after the next Step.
    EXPECT_FALSE(in.PadHeld("a"));
    t.Step();
    EXPECT_TRUE(in.PadDown("A"));
    // 32767 is full travel and gives 1, while 3000 is about 0.09 of it and rests at 0.
    EXPECT_EQ(in.Stick(), Vec2(1.0f, 0.0f));
    t.Step();
    // Down lasts one frame; held goes on until the up event.
    EXPECT_FALSE(in.PadDown("a"));
    EXPECT_TRUE(in.PadHeld("a"));
    in.FeedSdlEvent(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    in.FeedSdlEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    t.Step();
    EXPECT_TRUE(in.PadUp("a"));
    // The d-pad's left also drives the named button StepBack.
    EXPECT_TRUE(in.NamedButtonDown("StepBack"));
}

TEST(GamepadEvents, APadThatGoesAwayLetsGoOfItsButtonsAndStick) {
    test::TestWorld t;
    Input& in = t.TheWorld.Get<Input>();
    in.FeedSdlEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
    // The sign is kept as SDL gives it, so full negative travel reads as -1 in y.
    in.FeedSdlEvent(Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767));
    t.Step();
    ASSERT_TRUE(in.PadHeld("b"));
    ASSERT_EQ(in.Stick(), Vec2(0.0f, -1.0f));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 3;
    in.FeedSdlEvent(removed);
    t.Step();
    // No button-up event was fed, so this release comes from the removal alone.
    EXPECT_TRUE(in.PadUp("b"));
    EXPECT_FALSE(in.PadHeld("b"));
    EXPECT_EQ(in.Stick(), Vec2(0.0f));
    EXPECT_EQ(in.PadCount(), 0);
}

} // namespace
} // namespace pw
