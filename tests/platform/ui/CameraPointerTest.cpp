// Render's cameras and input's pointer meet through the PointerCameras of the core: a press goes
// through the camera that shows the collider.
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Counts the presses its object receives.
class PressCounter : public pw::Component {
    PW_TYPE(PressCounter)
public:
    int Presses = 0;
    void OnPointerDown(const pw::PointerEvent&) override { ++Presses; }
};

} // namespace

PW_COMPONENT(PressCounter, pw::Component)

TEST(CameraPointer, PressesReachTheCollidersAnEnabledCameraShows) {
    pw::test::TestWorld t;
    auto& input = t.TheWorld.Get<pw::Input>();
    input.SetScreenSize(1280, 720);
    // A camera looking at x = 100, far from the dispatcher's default view at the origin.
    pw::Object* cameraObject = t.Make("Panel Camera");
    cameraObject->SetPosition({100.0f, 0.0f, -10.0f});
    auto* camera = cameraObject->Add<pw::Camera>();
    pw::Object* prop = t.Make("Prop");
    prop->SetPosition({100.0f, 0.0f, 0.0f});
    prop->Add<pw::BoxCollider2D>()->Size = pw::Vec2(2.0f, 2.0f);
    auto* counter = prop->Add<PressCounter>();
    ASSERT_TRUE(input.LoadScriptText("0.05 tap 640 360\n0.20 tap 640 360\n", "taps"));
    t.StepSeconds(0.1);
    EXPECT_EQ(counter->Presses, 1);
    camera->SetEnabled(false); // a disabled camera no longer turns presses into rays there
    t.StepSeconds(0.2);
    EXPECT_EQ(counter->Presses, 1);
}
