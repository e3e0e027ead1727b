/*
 * Switches the active scene and checks, one frame after each switch, that a target is hidden in
 * the named scene and shown again elsewhere.
 */
#include "platform/uikit/HideInScenes.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(HideInScenes, HidesItsTargetsWhileANamedSceneIsActive) {
    test::TestWorld t;
    Scene* menu = t.TheWorld.Scenes().Create("MainMenu");
    Object* keeper = t.Make("Overlay");
    Object* button = t.Make("Button", keeper);
    // It sits on the parent, which stays active and can therefore show the button again.
    auto* hide = keeper->Add<HideInScenes>();
    hide->Scenes = {"MainMenu"};
    hide->Targets = {Ref<Object>(button)};
    t.Step();
    EXPECT_TRUE(button->ActiveSelf()); // "Test" is active

    t.TheWorld.Scenes().SetActive(menu);
    t.Step();
    EXPECT_FALSE(button->ActiveSelf());

    t.TheWorld.Scenes().SetActive(t.MainScene);
    t.Step();
    EXPECT_TRUE(button->ActiveSelf());
}

} // namespace
} // namespace pw
