/*
 * Checks the opacity of a hint that shows while the story can go on, and how long it takes to
 * fade.
 */
#include "StoryWorld.h"

#include "game/story/PageTurnHint.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

TEST(PageTurnHint, ShowsOnlyWhileATapWouldMoveTheStoryOn) {
    test::StoryWorld s(4);
    Object* hint = s.t.Make("Hint");
    auto* group = hint->Add<CanvasGroup>();
    auto* turn = hint->Add<PageTurnHint>();
    // A fade time of 0 brings the opacity to its goal within the single frame stepped per case.
    turn->FadeSeconds = 0.0f;
    struct Case {
        const char* Name;
        int Step;
        bool Locked;
        float Alpha;
    };
    // Four steps are numbered 0 to 3, so step 3 is the last and hides the hint even though
    // navigation is free.
    const Case cases[] = {
        {"free to go on", 1, false, 1.0f},
        {"waiting for the player's action", 1, true, 0.0f},
        {"at the last step", 3, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        s.PlaceAt(c.Step);
        s.sequencer->NavigationDisabled = c.Locked;
        s.t.Step();
        EXPECT_FLOAT_EQ(group->Alpha, c.Alpha);
    }
}

TEST(PageTurnHint, FadesOverItsTime) {
    test::StoryWorld s(4);
    Object* hint = s.t.Make("Hint");
    auto* group = hint->Add<CanvasGroup>();
    hint->Add<PageTurnHint>()->FadeSeconds = 0.5f;
    s.t.Step();
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    s.sequencer->NavigationDisabled = true;
    // Half of the 0.5 s fade leaves about 0.5; the 0.05 margin allows for whole frames. Another
    // 0.3 s makes 0.55 s, past the end, so the opacity is exactly 0.
    s.t.StepSeconds(0.25);
    EXPECT_NEAR(group->Alpha, 0.5f, 0.05f);
    s.t.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f);
}

} // namespace
} // namespace pw::game
