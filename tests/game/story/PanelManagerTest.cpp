#include "StoryWorld.h"

#include "game/story/PanelManager.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

using Indices = std::vector<int>;

// Six panels as children of the manager, each with a camera, and a content object for each
// under "Content". With framed, the story's steps 0..5 show panels 0..5 (the sequencer
// switches the cameras); otherwise the tests set the camera flags themselves.
class PanelScene : public ::testing::Test {
protected:
    // The scene as data, so the manager's fields are read by their content names.
    void Build(bool framed, int contents = 6, const char* rules = "[]") {
        Value panelChildren = Value::array();
        Value contentChildren = Value::array();
        Value panelRefs = Value::array();
        Value contentRefs = Value::array();
        for (int i = 0; i < 6; ++i) {
            const std::string n = std::to_string(i);
            panelChildren.push_back(
                {{"name", "Panel" + n},
                 {"id", "p" + n},
                 {"components", Value::parse(R"([{"type": "Camera"}, {"type": "Panel"}])")}});
            panelRefs.push_back("#p" + n);
        }
        for (int i = 0; i < contents; ++i) {
            const std::string n = std::to_string(i);
            contentChildren.push_back({{"name", "Content" + n}, {"id", "c" + n}});
            contentRefs.push_back("#c" + n);
        }
        Value managerData = {{"type", "PanelManager"},
                             {"_panelList", panelRefs},
                             {"_contentList", contentRefs},
                             {"OverrideRules", Value::parse(rules)}};
        Value scene = Value::array();
        scene.push_back(
            {{"name", "Panels"}, {"components", Value::array({managerData})}, {"children", panelChildren}});
        scene.push_back({{"name", "Content"}, {"children", contentChildren}});
        s.Load(scene.dump());
        Object* root = s.W().FindObject("Panels");
        ASSERT_NE(root, nullptr);
        manager = root->Get<PanelManager>();
        for (int i = 0; i < 6; ++i) {
            Object* panel = root->Child(static_cast<std::size_t>(i));
            panels.push_back(panel);
            cameras.push_back(panel->Get<Camera>());
            if (framed) {
                s.sequencer->Steps[static_cast<std::size_t>(i)].Panel = Ref<Panel>(panel->Get<Panel>());
            }
        }
        for (int i = 0; i < contents; ++i) {
            this->contents.push_back(s.W().FindObject("Content")->Child(static_cast<std::size_t>(i)));
        }
        ASSERT_EQ(s.t.Log.Count(LogLevel::Error), 0);
    }
    void SetCameras(std::vector<bool> on) {
        for (std::size_t i = 0; i < cameras.size(); ++i) {
            cameras[i]->SetEnabled(on[i]);
        }
    }
    void ActivateAll() {
        for (Object* o : panels) {
            o->SetActive(true);
        }
        for (Object* o : contents) {
            o->SetActive(true);
        }
    }
    static Indices Active(const std::vector<Object*>& objects) {
        Indices out;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]->ActiveSelf()) {
                out.push_back(static_cast<int>(i));
            }
        }
        return out;
    }
    Indices ActivePanels() const { return Active(panels); }
    Indices ActiveContents() const { return Active(contents); }

    test::StoryWorld s{40};
    PanelManager* manager = nullptr;
    std::vector<Object*> panels;
    std::vector<Object*> contents;
    std::vector<Camera*> cameras;
};

TEST_F(PanelScene, StartsWithOnlyTheFirstPanelAndItsContent) {
    Build(false);
    SetCameras({false, false, false, false, false, false});
    s.t.Step(4);
    EXPECT_EQ(ActivePanels(), Indices{0});
    EXPECT_EQ(ActiveContents(), Indices{0});
    EXPECT_EQ(manager->ContentContainer.Get(), s.W().FindObject("Content"));
    EXPECT_EQ(s.t.Log.Count(LogLevel::Error), 0);
}

TEST_F(PanelScene, KeepsAWindowAroundTheFrontAsTheStoryAdvances) {
    Build(true);
    s.t.Step(3);
    // Panel 0 is in view from the start, so two panels open ahead of it.
    EXPECT_EQ(ActivePanels(), (Indices{0, 1, 2}));
    const Indices expected[] = {{0, 1, 2, 3}, {1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5}, {3, 4, 5}};
    for (int step = 1; step <= 5; ++step) {
        s.sequencer->IncrementStep();
        s.t.StepSeconds(2.0); // the transition ends and every window routine has run
        EXPECT_EQ(manager->CurrentStep(), step);
        EXPECT_EQ(ActivePanels(), expected[step - 1]) << "at step " << step;
        EXPECT_EQ(ActiveContents(), expected[step - 1]) << "at step " << step;
    }
    EXPECT_EQ(s.t.Log.Count(LogLevel::Error), 0);
}

TEST_F(PanelScene, SwitchesOffPanelsWellBehindTheFrontOnceTheirCamerasAreOff) {
    Build(false);
    s.t.Step(3);
    ActivateAll();
    SetCameras({false, true, false, false, true, true});
    s.sequencer->SetTargetStep(5);
    s.t.Step(3);
    // Front 5: panels 0..2 go when out of view; panel 1 is still in view; panel 3 is near.
    EXPECT_EQ(ActivePanels(), (Indices{1, 3, 4, 5}));
    EXPECT_EQ(ActiveContents(), (Indices{1, 3, 4, 5}));
}

TEST_F(PanelScene, NeverOpensAPanelBeyondTheLast) {
    Build(false);
    s.t.Step(3);
    ActivateAll();
    contents[5]->SetActive(false);
    SetCameras({false, false, false, false, true, true});
    s.sequencer->SetTargetStep(6);
    s.t.Step(3);
    // The panel ahead of the front is capped at the last one, which is switched on again.
    EXPECT_TRUE(contents[5]->ActiveSelf());
    EXPECT_EQ(s.t.Log.Count(LogLevel::Error), 0);
}

TEST_F(PanelScene, OverrideRuleHoldsItsPanelsFromBeginStepToEndStep) {
    Build(false, 6, R"([{"ActivatePanels": ["#p4"], "DeactivatePanels": ["#p0"]},
                        {"BeginStep": 13, "EndStep": 30, "ActivatePanels": ["#p2"]}])");
    ASSERT_EQ(manager->OverrideRules.size(), 2u);
    EXPECT_EQ(manager->OverrideRules[0].BeginStep, 13);
    EXPECT_EQ(manager->OverrideRules[0].EndStep, 37);
    SetCameras({false, false, false, false, false, false});
    s.t.Step(3);

    s.sequencer->SetTargetStep(13);
    s.t.Step(3);
    EXPECT_TRUE(manager->IsOnOverrideStep());
    // Only the first rule that begins changes panels: panel 2 of the second stays off.
    EXPECT_EQ(ActivePanels(), Indices{4});
    EXPECT_EQ(ActiveContents(), Indices{4});

    cameras[3]->SetEnabled(true); // the window would now open panel 5
    s.sequencer->SetTargetStep(20);
    s.t.Step(3);
    EXPECT_EQ(ActivePanels(), Indices{4});
    EXPECT_FALSE(s.t.Log.Has(LogLevel::Log, "On the end step"));

    s.sequencer->SetTargetStep(37);
    EXPECT_TRUE(s.t.Log.Has(LogLevel::Log, "On the end step"));
    EXPECT_FALSE(manager->IsOnOverrideStep());
    s.t.Step(3);
    EXPECT_EQ(ActivePanels(), (Indices{4, 5}));
    EXPECT_EQ(ActiveContents(), (Indices{4, 5}));
}

TEST_F(PanelScene, ReportsPanelsWithoutContentAndStillManagesTheRest) {
    Build(false, 4);
    SetCameras({true, false, false, false, false, false});
    s.t.Step(3);
    // Panel 0 in view opens two panels ahead of it.
    EXPECT_EQ(ActivePanels(), (Indices{0, 1, 2}));
    EXPECT_EQ(ActiveContents(), (Indices{0, 1, 2}));
    EXPECT_TRUE(
        s.t.Log.Has(LogLevel::Error, "PanelManager on Panels: panel 5 is outside _contentList (4 entries)"));
}

TEST_F(PanelScene, StopsFollowingTheStoryOnceDisabled) {
    Build(false);
    SetCameras({true, true, true, true, true, true});
    s.t.Step(3);
    const Indices before = ActivePanels();
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    s.sequencer->SetTargetStep(3);
    s.t.Step(3);
    EXPECT_EQ(manager->CurrentStep(), 0);
    EXPECT_EQ(ActivePanels(), before);
}

} // namespace
} // namespace pw::game
