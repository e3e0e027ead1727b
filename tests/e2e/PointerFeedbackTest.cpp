// The pointer's feedback in the demo: every press a player makes shows something.
#include "e2e/DemoScene.h"

#include "game/pointer/CursorManager.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace pw::e2e {
namespace {

// Plays input script lines whose times count from now.
void PlayFromNow(DemoScene& demo, const std::vector<std::string>& lines) {
    double now = demo.T.Now();
    std::string script;
    for (const std::string& line : lines) {
        double at = 0.0;
        int used = 0;
        std::sscanf(line.c_str(), "%lf%n", &at, &used);
        char time[32];
        std::snprintf(time, sizeof time, "%.4f", now + at);
        script += time + line.substr(static_cast<std::size_t>(used)) + "\n";
    }
    ASSERT_TRUE(demo.W().Get<Input>().LoadScriptText(script, "feedback"));
}

int Count(DemoScene& demo, const std::string& name) {
    int n = 0;
    for (Object* o : demo.W().AllObjects(false)) {
        n += o->Name() == name ? 1 : 0;
    }
    return n;
}

TEST(PointerFeedback, AMenuButtonShowsTheButtonEffectOnly) {
    DemoScene demo("MainMenu");
    demo.T.Step(5);
    PlayFromNow(demo, {"0.1 down 640 647"}); // Settings
    demo.T.StepSeconds(0.15);
    EXPECT_EQ(Count(demo, "ButtonEffect"), 1);
    EXPECT_EQ(Count(demo, "ClickEffect"), 0);
}

TEST(PointerFeedback, TheCupShowsTheIndicatorEffectWhenTheStoryMovesOn) {
    DemoScene demo("MainMenu");
    demo.T.Step(5);
    demo.W().Scenes().LoadNow("Chapter1", LoadMode::Single);
    // As the demo plays it: two steps on, then the cup the second step waits for.
    PlayFromNow(demo, {"1.0 tap 640 600", "3.4 tap 640 600", "5.4 tap 820 403"});
    demo.T.StepSeconds(5.5);
    Object* steam = demo.Find("Content/Content1/Cup/Steam");
    EXPECT_TRUE(steam->ActiveSelf()); // the story went on
    // Steam of its own, not the click ring the pointer's feedback uses.
    EXPECT_NE(steam->Get<SpriteRenderer>()->Sprite->Path(), "art/ui_click.json");
    EXPECT_EQ(Count(demo, "IndicatorEffect"), 1);
    EXPECT_EQ(Count(demo, "ClickEffect"), 0);
}

TEST(PointerFeedback, DragsHaveStartFollowAndEndEffects) {
    DemoScene demo("MainMenu");
    demo.T.Step(5);
    auto* cursor = game::CursorManager::Instance();
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->StartDragTemplate);
    EXPECT_TRUE(cursor->EndDragTemplate);
    cursor->DragBegin({400, 300});
    Object* follow = cursor->ActiveDragObject();
    ASSERT_NE(follow, nullptr);
    auto* particles = follow->Get<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    cursor->Drag({420, 300}, true);
    EXPECT_TRUE(particles->IsPlaying());
    cursor->DragEnd({420, 300});
    EXPECT_FALSE(particles->IsPlaying());
    EXPECT_EQ(Count(demo, "DragStartEffect"), 1);
    EXPECT_EQ(Count(demo, "DragEndEffect"), 1);
}

} // namespace
} // namespace pw::e2e
