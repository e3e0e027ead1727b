/*
 * Pins down the order in which the engine calls component hooks as objects are created, stepped,
 * disabled and destroyed, and checks references and transforms as well. Journal components append
 * to one shared list, and Take returns what was added since the last call, so each expectation
 * covers a single stage. The exact order of the lines is the contract under test.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// Records every hook it receives into a shared journal as "name:Hook".
class Journal : public Component {
    PW_TYPE(Journal)
public:
    // One list for all journals, so lines from different objects interleave in call order. It
    // outlives each test.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    std::string Label = "j";
    std::function<void(Journal&)> OnFrameDo;
    static void Describe(TypeBuilder<Journal>& t) { t.Field("Label", &Journal::Label); }
    void Note(const char* hook) { Lines().push_back(Label + ":" + hook); }
    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnFirstFrame() override { Note("First"); }
    void OnFrame() override {
        Note("Frame");
        if (OnFrameDo) {
            // Runs from a local, so the member can be given a new action while this one is
            // running. The tests rely on one run per assignment.
            auto fn = std::move(OnFrameDo);
            fn(*this);
        }
    }
    void OnLateFrame() override { Note("Late"); }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }
};
PW_COMPONENT(Journal, Component)

class LifecycleTest : public ::testing::Test {
protected:
    // Clears lines left by earlier tests, including those that use Journal without this fixture.
    void SetUp() override { Journal::Lines().clear(); }
    Journal* MakeJournal(const std::string& label) {
        auto* j = t.Make(label)->Add<Journal>();
        // Set after Add, which has already run the create and enable hooks on an active object;
        // those lines therefore show the default label.
        j->Label = label;
        return j;
    }
    std::vector<std::string> Take() {
        // Copies before clearing, so the caller keeps the lines while the shared list starts empty
        // for the next stage.
        auto lines = Journal::Lines();
        Journal::Lines().clear();
        return lines;
    }
    test::TestWorld t;
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    // Attached to an active object: created and enabled at once (the label is set after, so
    // the first two lines carry the default label).
    MakeJournal("a");
    EXPECT_EQ(Take(), (std::vector<std::string>{"j:Create", "j:Enable"}));
    t.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:First", "a:Frame", "a:Late"}));
    t.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Frame", "a:Late"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameStartsInTheNext) {
    Journal* a = MakeJournal("a");
    t.Step();
    Take();
    a->OnFrameDo = [this](Journal&) { MakeJournal("b"); };
    t.Step();
    // b is created inside a's frame hook: no frame hooks for it in that frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Frame", "j:Create", "j:Enable", "a:Late"}));
    t.Step();
    // The first-frame hook of b comes before any frame hook, even that of the older a. After that,
    // each pass goes through a and then b.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b:First", "a:Frame", "b:Frame", "a:Late", "b:Late"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    Journal* a = MakeJournal("a");
    Journal* b = MakeJournal("b");
    t.Step();
    Take();
    Ref<Journal> bRef(b);
    // Asks for b's destruction before b's own frame hook has run, which shows that the request
    // does not cut the current frame short for b.
    a->OnFrameDo = [&](Journal& self) { self.GetWorld().Destroy(&b->GetObject()); };
    t.Step();
    // b still gets its hooks in this frame, then goes at the end of it.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a:Frame", "b:Frame", "a:Late", "b:Late", "b:Disable", "b:Destroy"}));
    EXPECT_FALSE(bRef);
    t.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Frame", "a:Late"}));
}

TEST_F(LifecycleTest, DeactivationStopsHooksAndRoutines) {
    Journal* a = MakeJournal("a");
    Object* child = t.Make("child", &a->GetObject());
    auto* c = child->Add<Journal>();
    c->Label = "c";
    t.Step();
    Take();
    // Deactivating the parent reaches the child's component too, parent first, and the hooks run
    // inside the call without waiting for a frame.
    a->GetObject().SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Disable", "c:Disable"}));
    EXPECT_FALSE(c->IsActiveAndEnabled());
    t.Step();
    EXPECT_TRUE(Take().empty());
    a->GetObject().SetActive(true);
    // Reactivation brings only Enable; Create is not repeated.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Enable", "c:Enable"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenFirstActivated) {
    Object* o = t.Make("later");
    o->SetActive(false);
    auto* j = o->Add<Journal>();
    // On an inactive object nothing has run yet, so the label is in place before the create hook,
    // and the lines below start with "l" and not with "j".
    j->Label = "l";
    t.Step();
    EXPECT_TRUE(Take().empty());
    o->SetActive(true);
    t.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"l:Create", "l:Enable", "l:First", "l:Frame", "l:Late"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameHooks) {
    Journal* a = MakeJournal("a");
    t.Step();
    Take();
    a->SetEnabled(false);
    t.Step();
    // Disable is reported once, and the frame that follows adds nothing.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Disable"}));
}

TEST(References, EmptyAfterImmediateDestruction) {
    test::TestWorld t;
    Object* o = t.Make("o");
    auto* j = o->Add<Journal>();
    Ref<Object> objectRef(o);
    Ref<Journal> componentRef(j);
    ASSERT_TRUE(objectRef);
    // Takes effect within the call, unlike Destroy, so both references must be empty straight away
    // and the raw pointers must not be used afterwards.
    t.TheWorld.DestroyImmediate(o);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(componentRef.Get(), nullptr);
}

TEST(Transform, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
    test::TestWorld t;
    Object* parent = t.Make("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 0, 90});
    Object* child = t.Make("child", parent);
    // The parent's 90 degree turn about z carries the local offset (1, 0, 0) to (0, 1, 0), so from
    // (10, 0, 0) the child ends up at (10, 1, 0).
    child->SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(child->Position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(child->Position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(child->EulerAngles().z, 90.0f, 1e-3f);
    // Passing true keeps the world pose, so the height and angle stay the same without the parent.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->Position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(child->EulerAngles().z, 90.0f, 1e-3f);
}

TEST(Transform, EulerAnglesRoundTripInZeroTo360) {
    for (Vec3 e : {Vec3(0, 0, 270), Vec3(30, 45, 60), Vec3(10, 200, 350)}) {
        Vec3 back = QuatToEuler(EulerToQuat(e));
        Quat a = EulerToQuat(e);
        Quat b = EulerToQuat(back);
        // Different angle triples can describe one rotation, so the rotations are compared
        // instead. A quaternion and its negative are also the same rotation, hence the absolute
        // value of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << " " << e.y << " " << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // A negative input must come back in the 0 to 360 range: -90 becomes 270.
    EXPECT_NEAR(QuatToEuler(EulerToQuat(Vec3(0, 0, -90))).z, 270.0f, 1e-3f);
}

} // namespace
} // namespace pw
