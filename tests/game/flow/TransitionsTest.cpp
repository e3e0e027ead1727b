/*
 * Exercises the two components that change scenes, a boot screen with a filling bar and a restart
 * trigger, against a small project written to disk. The fixture writes the build list and scene
 * files, then loads the project before a test body runs. Each test loads a starting scene at once,
 * triggers a component and steps the world, because a requested load is carried out in a later
 * frame. Reloads are recognised by references that turn empty and by counting trace lines in the
 * log.
 */
#include "game/flow/GoToNextScene.h"
#include "game/flow/Restart.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

// Build list Boot, Language, Intro, MainMenu; Play holds a Restart and sits at position 4.
WorldOptions BootContent() {
    WorldOptions options = pw::test::TestWorld::DefaultOptions();
    options.Trace = true; // "scene-loaded: NAME" for every load
    const std::string& dir = options.ContentDir;
    pw::test::WriteFile(dir + "/project.json",
                        R"({"buildList": ["Boot", "Language", "Intro", "MainMenu", "Play"]})");
    for (const char* scene : {"Boot", "Language", "Intro", "MainMenu"}) {
        pw::test::WriteFile(dir + "/scenes/" + scene + ".json",
                            std::string(R"({"objects": [{"name": ")") + scene + "\"}]}");
    }
    pw::test::WriteFile(dir + "/scenes/Play.json",
                        R"({"objects": [{"name": "Play", "components": [{"type": "Restart"}]}]})");
    return options;
}

class TransitionsTest : public ::testing::Test {
protected:
    // BootContent runs in the initializer, so the files exist before the world is built and
    // LoadProject reads them.
    TransitionsTest() : t(BootContent()) { t.TheWorld.LoadProject(); }
    // Counts the loads of one scene since the log was last cleared, matching the whole trace line
    // so that longer names do not count.
    int Loads(const std::string& scene) {
        int n = 0;
        for (const auto& line : t.Log.Lines) {
            n += line.second == "scene-loaded: " + scene ? 1 : 0;
        }
        return n;
    }
    std::string Active() { return t.TheWorld.Scenes().Active()->Name(); }
    // The bar starts empty, and the delay and image are set before the next step, so the
    // component's first frame already has them.
    GoToNextScene* MakeBar(float delay) {
        Object* object = t.TheWorld.CreateObject("Bar");
        Image* bar = object->Add<Image>();
        bar->Type = ImageType::Filled;
        bar->FillAmount = 0.0f;
        auto* boot = object->Add<GoToNextScene>();
        boot->delay = delay;
        boot->LoadFillImage = Ref<Image>(bar);
        return boot;
    }
    pw::test::TestWorld t;
};

TEST_F(TransitionsTest, BootScreenSkipsTheLanguageChoiceOnceALanguageIsStored) {
    // Boot is at position 0. With no language stored the screen moves on by one, to Language at 1;
    // with one stored it moves by three, to MainMenu at 3.
    for (bool stored : {false, true}) {
        t.TheWorld.Scenes().LoadNow("Boot", LoadMode::Single);
        // Deleted on both passes, so a stored language can come only from the branch below.
        t.TheWorld.Settings().DeleteKey("Language");
        if (stored) {
            t.TheWorld.Settings().SetString("Language", "English");
        }
        GoToNextScene* boot = MakeBar(1.0f);
        Image* bar = boot->LoadFillImage.Get();
        t.StepSeconds(0.5);
        EXPECT_GT(bar->FillAmount, 0.5f);
        EXPECT_LT(bar->FillAmount, 0.95f);
        EXPECT_EQ(Active(), "Boot");
        t.StepSeconds(0.6);
        EXPECT_EQ(Active(), stored ? "MainMenu" : "Language");
    }
}

TEST_F(TransitionsTest, BarIsFullOnceTheLoadIsAskedFor) {
    t.TheWorld.Scenes().LoadNow("Boot", LoadMode::Single);
    GoToNextScene* boot = MakeBar(0.5f);
    // Held as a Ref because the bar goes away with the Boot scene, which the loop below has to
    // notice.
    Ref<Image> bar = boot->LoadFillImage;
    t.StepSeconds(0.45);
    EXPECT_LT(bar->FillAmount, 0.95f);
    // The load is carried out in the frame after the one that asks for it.
    while (Active() == "Boot") {
        // Ends the test if the scene never changes; without a limit the loop would run for ever.
        ASSERT_LT(t.TheWorld.GetTime().GameTime, 1.0);
        float before = bar->FillAmount;
        t.Step();
        if (bar) {
            EXPECT_TRUE(bar->FillAmount <= 0.95f || bar->FillAmount == 1.0f) << before;
        }
    }
}

TEST_F(TransitionsTest, BootScreenBeyondTheBuildListLoadsNothing) {
    // Intro is at position 2, and a stored language adds three: 5 is one past the last scene, Play
    // at 4.
    t.TheWorld.Scenes().LoadNow("Intro", LoadMode::Single);
    t.TheWorld.Settings().SetString("Language", "English");
    MakeBar(0.0f);
    t.Step(5);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error,
                          "Scene at build position 5 couldn't be loaded: the build list has 5 scenes"));
    EXPECT_EQ(Active(), "Intro");
}

TEST_F(TransitionsTest, ThreeTouchesRestartTheSceneTwoDoNot) {
    t.TheWorld.Scenes().LoadNow("Play", LoadMode::Single);
    Input& input = t.TheWorld.Get<Input>();
    ASSERT_TRUE(input.LoadScriptText("0.1 touches 2 50 50\n0.5 touches 3 50 50\n", "touches"));
    // This Ref empties when a reload destroys the first Play object, which tells a restart from a
    // scene left alone.
    Ref<Object> original(t.TheWorld.FindObject("Play"));
    // Drops the trace of the load above, so that Loads counts only restarts.
    t.Log.Clear();
    t.StepSeconds(0.4);
    EXPECT_TRUE(original);
    // Step to the frame in which the three touches are down; the reload follows at the next load moment.
    while (input.TouchCount() < 3) {
        ASSERT_LT(t.TheWorld.GetTime().GameTime, 1.0);
        t.Step();
    }
    EXPECT_TRUE(original);
    t.Step();
    EXPECT_FALSE(original);
    EXPECT_NE(t.TheWorld.FindObject("Play"), nullptr);
    t.StepSeconds(0.5);
    EXPECT_EQ(Loads("Play"), 1); // lifted touches do not restart the new scene again
}

TEST_F(TransitionsTest, PressOnTheObjectRestartsAndASceneOutsideTheBuildListDoesNot) {
    t.TheWorld.Scenes().LoadNow("Play", LoadMode::Single);
    Ref<Object> original(t.TheWorld.FindObject("Play"));
    t.Log.Clear();
    // The handler is called directly, so the press needs no pointer position or collider.
    original->Get<Restart>()->OnPointerDown(PointerEvent{});
    t.Step();
    EXPECT_FALSE(original);
    EXPECT_EQ(Loads("Play"), 1);

    // A scene created in code has no place in the build list, so there is no position to reload it
    // from. The error is logged during the press itself, without a step.
    t.TheWorld.Scenes().Create("MadeInCode");
    t.TheWorld.Scenes().SetActive(t.TheWorld.Scenes().Find("MadeInCode"));
    Object* object = t.TheWorld.CreateObject("Restarter");
    object->Add<Restart>()->OnPointerDown(PointerEvent{});
    EXPECT_TRUE(
        t.Log.Has(LogLevel::Error, "Restart on Restarter: the current scene is not in the build list"));
}

} // namespace
} // namespace pw::game
