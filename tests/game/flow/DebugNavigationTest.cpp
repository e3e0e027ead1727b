/*
 * Drives the debug scene menu inside a running test world: building its buttons, keeping a single
 * instance, jumping between scenes and stepping a sequencer. The fixture puts an item template
 * into the asset database, and each panel clones its look from there. A panel's list is filled
 * during the first frame after activation, so the tests step once before they touch a button. The
 * jump test follows a click through the sound source, the recorded game events, the game manager
 * and finally the active scene.
 */
#include "FlowContent.h"
#include "FlowWorld.h"

#include "game/flow/DebugNavigation.h"
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextBase.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

class DebugNavigationTest : public ::testing::Test {
protected:
    // The template is registered under the path that MakePanel loads. Its label is the item's
    // first child, which is why the tests read a button's text through Child(0).
    DebugNavigationTest() {
        auto item = std::make_shared<Template>();
        item->Data = Value::parse(R"({"name": "Item", "components": [{"type": "Button"}],
            "children": [{"name": "Label", "components": [{"type": "Text"}]}]})");
        f.W().Assets().Add("templates/DebugItem.json", item);
    }
    // Panel / Menu / List, with one button per listed scene once its first frame has run.
    Object* MakePanel(const std::vector<std::string>& scenes) {
        Object* panel = f.Make("DebugPanel");
        // The panel stays inactive until its scene list and template are set, so the component
        // finds them in place when it is activated.
        panel->SetActive(false);
        Object* menu = f.W().CreateObject("Menu", panel);
        f.W().CreateObject("List", menu);
        auto* navigation = panel->Add<DebugNavigation>();
        for (const std::string& scene : scenes) {
            navigation->ScenesInMenu.push_back(test::SceneRef(scene));
        }
        navigation->MenuItemTemplate = f.W().Assets().Load<Template>("templates/DebugItem.json");
        panel->SetActive(true);
        return panel;
    }
    Object* List(Object* panel) { return panel->Find("Menu/List"); }
    test::FlowWorld f;
};

TEST_F(DebugNavigationTest, ListsAButtonPerSceneAndSurvivesLoads) {
    f.LoadNow("S0");
    Object* panel = MakePanel({"S2", "S3"});
    f.t.Step();
    auto* navigation = panel->Get<DebugNavigation>();
    EXPECT_EQ(DebugNavigation::Instance(), navigation);
    EXPECT_EQ(navigation->Menu(), panel->Child(0));
    ASSERT_EQ(List(panel)->ChildCount(), 2u);
    EXPECT_EQ(List(panel)->Child(0)->Child(0)->Get<TextBase>()->GetText(), "S2");
    EXPECT_EQ(List(panel)->Child(1)->Child(0)->Get<TextBase>()->GetText(), "S3");
    f.W().Scenes().Load("S1");
    f.t.Step();
    EXPECT_EQ(DebugNavigation::Instance(), navigation);
}

TEST_F(DebugNavigationTest, SecondPanelDestroysItsOwnObject) {
    f.LoadNow("S0");
    Object* first = MakePanel({"S1"});
    f.t.Step();
    // A Ref turns false once its object is destroyed, whereas a raw pointer to the second panel
    // could not be tested afterwards.
    Ref<Object> second(MakePanel({"S1", "S2"}));
    f.t.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(DebugNavigation::Instance(), first->Get<DebugNavigation>());
    // The second panel listed two scenes, so a count of 1 also shows that its entries were not
    // merged into the first list.
    EXPECT_EQ(List(first)->ChildCount(), 1u);
}

TEST_F(DebugNavigationTest, SceneButtonSilencesSoundReturnsToTheMenuAndJumps) {
    f.LoadNow("S0");
    GameManager* manager = f.MakeManager();
    f.t.Step();
    manager->LoadNextScene();
    ASSERT_TRUE(f.StepUntil([&] { return f.Sent("DoneLoading"); })); // S2 is now preloaded
    f.t.Step(2);
    ASSERT_NE(manager->PendingLoad(), nullptr);
    auto* source = f.Make("Music")->Add<AudioSource>();
    source->Loop = true;
    // 4800 mono samples at 48000 Hz last 0.1 seconds. With looping on, the clip does not run out
    // by itself, so the silence checked later comes from the click.
    std::vector<float> samples(4800, 0.1f);
    source->Clip = AssetRef<AudioClip>(AudioClip::FromSamples("hum", 48000, 1, samples));
    source->Play();
    ASSERT_TRUE(source->IsPlaying());

    Object* panel = MakePanel({"S0", "S3"});
    f.t.Step();
    // The earlier switch left its own events here; clearing them leaves just those the click
    // causes.
    f.Received.clear();
    // Button 1 of this panel is S3, whose catalogue index is 3, so the check below tells list
    // position and catalogue index apart.
    List(panel)->Child(1)->Get<Button>()->Click();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(f.Received, std::vector<std::string>{"BackToMenu"});
    EXPECT_EQ(manager->CurrentSceneIndex(), 3);
    EXPECT_EQ(manager->PendingLoad(), nullptr);
    f.t.Step(10);
    // The jump wins over the menu that "BackToMenu" asked for.
    EXPECT_EQ(f.ActiveScene(), "S3");
}

TEST_F(DebugNavigationTest, StepsTheSceneForwardAndBack) {
    f.LoadNow("S0");
    auto* sequencer = f.Make("Sequencer")->Add<StepSequencer>();
    sequencer->Steps.resize(3);
    auto* navigation = MakePanel({})->Get<DebugNavigation>();
    f.t.Step();
    navigation->NavigateForward();
    navigation->NavigateForward();
    // Two steps forward reach index 2, the last of the three steps, and one step back gives 1.
    EXPECT_EQ(sequencer->TargetStep, 2);
    navigation->NavigateBackward();
    EXPECT_EQ(sequencer->TargetStep, 1);
}

} // namespace
} // namespace pw::game
