// A panel's Frame is a clip frame while the panel is active and enabled.
#include "platform/comic/Panel.h"
#include "platform/core/ClipFrames.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// Gathers the frames afresh on each call, so a check made after a move or a switch sees the
// present state.
std::vector<Vec4> FramesOf(World& world) {
    std::vector<Vec4> out;
    world.Get<ClipFrames>().Collect(out);
    return out;
}

TEST(PanelFrame, IsAClipFrameInWorldUnitsWhileThePanelIsOn) {
    test::TestWorld t;
    Object* o = t.Make("Panel1");
    o->SetPosition({18.0f, 1.0f, 0.0f});
    o->SetLocalScale({2.0f, 1.0f, 1.0f});
    auto* panel = o->Add<Panel>();
    EXPECT_TRUE(FramesOf(t.TheWorld).empty()) << "no Frame, nothing clipped";
    // x and y are the corner relative to the object, z and w the width and height. With the object
    // at (18, 1) and x scaled by 2, the corner lands at 18 - 2 * 7.7 = 2.6 and the width grows to
    // 30.8, while y and height keep their size.
    panel->Frame = Vec4(-7.7f, -4.2f, 15.4f, 8.4f);
    std::vector<Vec4> frames = FramesOf(t.TheWorld);
    ASSERT_EQ(1u, frames.size());
    EXPECT_NEAR(18.0f - 15.4f, frames[0].x, 1e-4f);
    EXPECT_NEAR(1.0f - 4.2f, frames[0].y, 1e-4f);
    EXPECT_NEAR(30.8f, frames[0].z, 1e-4f) << "the object's scale applies";
    EXPECT_NEAR(8.4f, frames[0].w, 1e-4f);

    o->SetPosition({36.0f, 0.0f, 0.0f});
    EXPECT_NEAR(36.0f - 15.4f, FramesOf(t.TheWorld)[0].x, 1e-4f) << "the frame moves with the panel";
    o->SetActive(false);
    EXPECT_TRUE(FramesOf(t.TheWorld).empty());
    o->SetActive(true);
    EXPECT_EQ(1u, FramesOf(t.TheWorld).size());
    // Destroy waits for the end of the frame, so the step must come before the check.
    t.TheWorld.Destroy(o);
    t.Step();
    EXPECT_TRUE(FramesOf(t.TheWorld).empty());
}

TEST(PanelFrame, ANegativeSizeIsReportedAndClipsNothing) {
    test::TestWorld t;
    Object* o = t.Make("Panel0");
    // The object is off while the panel gets its Frame, so the bad width is already there when the
    // panel comes on.
    o->SetActive(false);
    auto* panel = o->Add<Panel>();
    panel->Frame = Vec4(0.0f, 0.0f, -3.0f, 2.0f);
    o->SetActive(true);
    EXPECT_TRUE(t.Log.Has(
        LogLevel::Error, "Panel 'Panel0': Frame: width and height must not be negative; nothing is clipped"));
    EXPECT_TRUE(FramesOf(t.TheWorld).empty());
}

} // namespace
} // namespace pw
