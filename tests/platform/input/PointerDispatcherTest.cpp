// Pointer messages: who gets the down, the up, the click and the drag.
#include "platform/input/PointerDispatcher.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider2D.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// Writes one letter per pointer message: D down, U up, C click, B begin drag, G drag, E end.
class PointerLog : public Component {
    PW_TYPE(PointerLog)
public:
    std::string Seen;
    // Copied when the button goes up, so a test can check that the event still carries the place
    // of the press and not that of the release.
    Vec2 PressPosition{0.0f};
    const PointerCamera* PressCamera = nullptr;
    void OnPointerDown(const PointerEvent& e) override {
        Seen += 'D';
        PressCamera = e.PressCamera;
    }
    void OnPointerUp(const PointerEvent& e) override {
        Seen += 'U';
        PressPosition = e.PressPosition;
    }
    void OnPointerClick(const PointerEvent&) override { Seen += 'C'; }
    void OnBeginDrag(const PointerEvent&) override { Seen += 'B'; }
    // Several drag messages in a row write one G.
    void OnDrag(const PointerEvent&) override {
        // How many drag messages arrive depends on the number of frames the drag lasts; folding
        // them keeps the expected text short and independent of that.
        if (Seen.empty() || Seen.back() != 'G') {
            Seen += 'G';
        }
    }
    void OnEndDrag(const PointerEvent&) override { Seen += 'E'; }
};
PW_COMPONENT(PointerLog, Component)

// A stand-in for the UI: reports its element wherever it is switched on.
class FakeUi : public PointerRaycaster {
public:
    Object* Element = nullptr;
    bool Covering = false;
    // The position is not looked at, so while Covering is set this hits at every point of the
    // screen.
    void Raycast(Vec2, std::vector<PointerHit>& hits) override {
        if (Covering) {
            hits.push_back(PointerHit{Element});
        }
    }
};

class Pointer : public ::testing::Test {
protected:
    // Screen pixel of a world point in the default view (1280 x 720, half-height 5 units).
    static std::string Px(Vec2 w) {
        float aspect = 1280.0f / 720.0f;
        // The view is 5 * aspect = 8.89 units wide on each side of the centre. World (3, 0)
        // becomes (0.3375 + 1) * 0.5 * 1280 = 856 pixels across and 360 down.
        float x = (w.x / (5.0f * aspect) + 1.0f) * 0.5f * 1280.0f;
        // World y grows upwards and pixel y downwards, hence the 1 - y.
        float y = (1.0f - w.y / 5.0f) * 0.5f * 720.0f;
        return std::to_string(x) + " " + std::to_string(y);
    }
    PointerLog* Target(const std::string& name, Vec3 at, Vec2 size) {
        Object* o = t.Make(name);
        o->SetPosition(at);
        o->Add<BoxCollider2D>()->Size = size;
        return o->Add<PointerLog>();
    }
    void Play(const std::string& script) {
        // A failed ASSERT in a helper leaves only the helper, so the test that called Play goes on
        // to its own checks.
        ASSERT_TRUE(t.TheWorld.Get<Input>().LoadScriptText(script, "pointer.txt"));
        // 30 frames are 0.5 s of game time. The clock is not reset between calls, so a second
        // script in the same test needs times later than the first one's.
        t.Step(30);
    }
    PointerDispatcher& Dispatcher() { return t.TheWorld.Get<PointerDispatcher>(); }
    test::TestWorld t;
};

TEST_F(Pointer, ThePressGoesToTheNearestColliderOnly) {
    // Both boxes lie under the tapped point; the one with the smaller z is the nearer.
    PointerLog* back = Target("Back", {0, 0, 5}, {4, 4});
    PointerLog* front = Target("Front", {0, 0, 0}, {2, 2});
    Play("0.0 tap " + Px({0.5f, 0.5f}));
    EXPECT_EQ(front->Seen, "DUC");
    EXPECT_EQ(back->Seen, "");
    EXPECT_EQ(front->PressCamera, &Dispatcher().DefaultCamera());
}

TEST_F(Pointer, UiAboveTheSceneTakesThePressFirst) {
    PointerLog* prop = Target("Prop", {0, 0, 0}, {2, 2});
    Object* button = t.Make("Button");
    PointerLog* ui = button->Add<PointerLog>();
    FakeUi raycaster;
    raycaster.Element = button;
    raycaster.Covering = true;
    // The priority puts this raycaster's hit ahead of the prop's collider, which is under the same
    // point.
    raycaster.Priority = 100;
    Dispatcher().AddRaycaster(&raycaster);
    Play("0.0 tap " + Px({0.0f, 0.0f}));
    EXPECT_EQ(ui->Seen, "DUC");
    EXPECT_EQ(prop->Seen, "");
    // The dispatcher was given the address of a local, and the fixture's world outlives this
    // function, so the raycaster has to be taken out before it goes.
    Dispatcher().RemoveRaycaster(&raycaster);
}

struct ReleaseCase {
    Vec2 Release;
    const char* Pressed; // what the pressed object sees
    const char* Other;   // what the object under the release sees
};

// Pointer is already a gtest Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class PointerRelease : public Pointer, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(PointerRelease, UpGoesToThePressedObjectAndClickOnlyWhenReleasedOverIt) {
    PointerLog* pressed = Target("Pressed", {0, 0, 0}, {2, 2});
    PointerLog* other = Target("Other", {3, 0, 0}, {2, 2});
    Dispatcher().DragThreshold = 1e6f; // keep drags out of this one
    Play("0.0 down " + Px({0.0f, 0.0f}) + "\n0.1 up " + Px(GetParam().Release));
    EXPECT_EQ(pressed->Seen, GetParam().Pressed);
    EXPECT_EQ(other->Seen, GetParam().Other);
}

// In each case the object under the release sees nothing: the up follows the press, and a release
// elsewhere costs the pressed object its click.
INSTANTIATE_TEST_SUITE_P(Places, PointerRelease,
                         ::testing::Values(ReleaseCase{{0.5f, 0.5f}, "DUC", ""},  // over the pressed object
                                           ReleaseCase{{0.0f, 4.0f}, "DU", ""},   // over nothing
                                           ReleaseCase{{3.0f, 0.0f}, "DU", ""})); // over another object

TEST_F(Pointer, ADragBeginsPastTheThresholdAndEndsOnRelease) {
    PointerLog* card = Target("Card", {0, 0, 0}, {2, 2});
    Play("0.0 drag " + Px({0.0f, 0.0f}) + " " + Px({3.0f, 0.0f}) + " 0.2");
    // The drag runs 216 pixels, from 640 to 856. The up comes before the end of the drag, and
    // there is no click once a drag has begun.
    EXPECT_EQ(card->Seen, "DBGUE");
    EXPECT_NEAR(card->PressPosition.x, 640.0f, 0.01f);
}

TEST_F(Pointer, AMoveBelowTheThresholdIsStillAClick) {
    PointerLog* card = Target("Card", {0, 0, 0}, {2, 2});
    // Five pixels of movement stay below the default threshold, so no drag begins and the click is
    // kept.
    Play("0.0 down 640 360\n0.05 move 645 360\n0.1 up 645 360");
    EXPECT_EQ(card->Seen, "DUC");
}

TEST_F(Pointer, WhetherAPressWasTakenIsReadableInItsFrame) {
    Target("Prop", {0, 0, 0}, {2, 2});
    Input& in = t.TheWorld.Get<Input>();
    // The second tap, at (4, 4), is outside the prop, whose box reaches only 1 unit from the
    // centre.
    in.LoadScriptText("0.0 tap " + Px({0.0f, 0.0f}) + "\n0.1 tap " + Px({4.0f, 4.0f}), "taken.txt");
    std::string taken;
    for (int i = 0; i < 10; ++i) {
        t.Step();
        if (in.ButtonDown()) {
            // Read after Step in the frame of the press, when the dispatcher has already decided
            // who gets it.
            taken += Dispatcher().PressTaken() ? 'T' : 'F';
        }
    }
    EXPECT_EQ(taken, "TF");
}

TEST_F(Pointer, ThreeDimensionalBoxesAreTargetsToo) {
    Object* bubble = t.Make("Bubble");
    bubble->SetPosition(Vec3(-2.0f, 1.0f, 0.0f));
    bubble->Add<BoxCollider>()->Size = {2.0f, 1.0f, 1.0f};
    PointerLog* log = bubble->Add<PointerLog>();
    // The box spans x from -3 to -1 and y from 0.5 to 1.5, so this point is inside it but off its
    // centre.
    Play("0.0 tap " + Px({-2.5f, 1.2f}));
    EXPECT_EQ(log->Seen, "DUC");
}

TEST_F(Pointer, APressedObjectThatIsDestroyedIsNoLongerHeld) {
    PointerLog* prop = Target("Prop", {0, 0, 0}, {2, 2});
    Object* object = &prop->GetObject();
    Ref<Object> ref(object);
    Play("0.0 down 640 360");
    // The log is read before the object is destroyed; prop must not be used after that.
    ASSERT_EQ(prop->Seen, "D");
    t.TheWorld.Destroy(object);
    t.Step();
    // 31 frames have run by now, so 0.6 s (frame 36) is still ahead. The release arrives with
    // nobody left to receive it.
    Play("0.6 up 640 360");
    EXPECT_FALSE(ref); // destroyed (and freed: read only through the reference)
    EXPECT_EQ(Dispatcher().PressedObject(), nullptr);
}

} // namespace
} // namespace pw
