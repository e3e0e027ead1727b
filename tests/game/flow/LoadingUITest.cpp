/*
 * Drives a loading indicator through its life in a stepped test world: hidden at creation, popping
 * in on StartLoading, then shrinking and ending some time after StopLoading. The fixture keeps the
 * sprites it hands out, so a test learns which picture is on screen by comparing pointers. Time
 * moves through the world's step calls, which ties each check to a known moment on the clock.
 */
#include "game/flow/LoadingUI.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace pw::game {
namespace {

class LoadingUITest : public ::testing::Test {
protected:
    // An indicator of scale 2 with count pictures, created with its fields set.
    LoadingUI* MakeIndicator(int count, bool spin = false, float speed = 0.0f) {
        Object* object = t.Make("Loading");
        // Switched off while the components go on, so the indicator first becomes active with its
        // sprites and spin settings in place.
        object->SetActive(false);
        // A scale other than 1 lets the tests tell a return to the object's own size from a return
        // to the default.
        object->SetLocalScale(Vec3(2.0f));
        image = object->Add<Image>();
        LoadingUI* indicator = object->Add<LoadingUI>();
        for (int i = 0; i < count; ++i) {
            pictures.push_back(std::make_shared<Sprite>());
            indicator->Sprites.emplace_back(pictures.back());
        }
        indicator->Spin = spin;
        indicator->RotationSpeed = speed;
        object->SetActive(true);
        return indicator;
    }
    float Scale(LoadingUI* indicator) { return indicator->GetObject().LocalScale().x; }
    // Gives the index of the picture on screen, or -1 when the image shows none of the sprites
    // handed out here.
    int Shown() {
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (image->Sprite.Get() == pictures[i].get()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    pw::test::TestWorld t;
    Image* image = nullptr;
    std::vector<std::shared_ptr<Sprite>> pictures;
};

TEST_F(LoadingUITest, StartsHiddenShowingTheFirstPicture) {
    LoadingUI* indicator = MakeIndicator(3);
    EXPECT_EQ(indicator->GetImage(), image);
    EXPECT_FALSE(image->IsEnabled());
    EXPECT_EQ(Shown(), 0);
    EXPECT_FALSE(indicator->IsLoading());
}

TEST_F(LoadingUITest, PopsInToItsOwnSizeAndSpins) {
    LoadingUI* indicator = MakeIndicator(1, true, 90.0f);
    indicator->StartLoading();
    EXPECT_TRUE(indicator->IsLoading());
    EXPECT_FLOAT_EQ(Scale(indicator), 0.0f);
    EXPECT_TRUE(image->IsEnabled());
    t.StepSeconds(0.1);
    EXPECT_GT(Scale(indicator), 0.0f);
    EXPECT_LT(Scale(indicator), 2.0f);
    t.StepSeconds(0.15);
    EXPECT_FLOAT_EQ(Scale(indicator), 2.0f);
    t.StepSeconds(0.75); // one second of spinning in all
    EXPECT_NEAR(indicator->GetObject().LocalEulerAngles().z, 90.0f, 0.5f);
}

TEST_F(LoadingUITest, StopShrinksAfterOneSecondOfRealTimeAndEndsAtTwoPointOne) {
    LoadingUI* indicator = MakeIndicator(1);
    indicator->StartLoading();
    t.StepSeconds(0.5);
    t.TheWorld.GetTime().TimeScale = 0.5; // the indicator keeps real time
    double start = t.TheWorld.GetTime().RealTime;
    indicator->StopLoading();
    // Takes seconds since StopLoading and steps only the real time still left, so the times passed
    // in must rise from call to call.
    auto stepTo = [&](double seconds) { t.StepSeconds(start + seconds - t.TheWorld.GetTime().RealTime); };
    stepTo(0.95);
    EXPECT_FLOAT_EQ(Scale(indicator), 2.0f);
    stepTo(1.25);
    EXPECT_LT(Scale(indicator), 2.0f);
    EXPECT_NE(Scale(indicator), 0.0f);
    stepTo(1.52);
    EXPECT_FLOAT_EQ(Scale(indicator), 0.0f);
    stepTo(2.08);
    EXPECT_TRUE(indicator->IsLoading());
    stepTo(2.12);
    EXPECT_FALSE(indicator->IsLoading());
    stepTo(2.5); // the loading cycle notices at its next turn
    EXPECT_FALSE(image->IsEnabled());
}

TEST_F(LoadingUITest, CyclesPicturesOnlyWhenItHasSeveral) {
    struct Case {
        int Count;
        std::size_t Distinct;
    };
    // With two pictures the step drawn is always 0, so only three or more ever change.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 3}}) {
        // MakeIndicator appends, so without this the sprites of the previous case would shift the
        // indices that Shown returns.
        pictures.clear();
        LoadingUI* indicator = MakeIndicator(c.Count);
        indicator->StartLoading();
        std::set<int> seen;
        // Forty samples over 14 seconds give a cycle of three ample room to show each picture.
        for (int i = 0; i < 40; ++i) {
            t.StepSeconds(0.35);
            seen.insert(Shown());
        }
        EXPECT_EQ(seen.size(), c.Distinct) << c.Count << " pictures";
        EXPECT_FALSE(seen.count(-1)) << c.Count << " pictures";
    }
}

} // namespace
} // namespace pw::game
