// What the frame keeps between calls (world matrices, "active in hierarchy", the per-hook lists,
// handles, the lists of listed types) must read as if worked out afresh every time.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <random>

namespace pw {
namespace {

// Compares each axis with a small tolerance, because turns and inverses in float do not give round
// numbers exactly.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The world matrix from the local transforms, with no cache.
Mat4 WorldMatrixByHand(const Object& o) {
    Mat4 m = o.LocalMatrix();
    for (const Object* p = o.Parent(); p != nullptr; p = p->Parent()) {
        // Each parent goes on the left, so the result is root * ... * parent * local. The random
        // test compares bit for bit, so the order of the products matters here and not only their
        // mathematical value.
        m = p->LocalMatrix() * m;
    }
    return m;
}

TEST(TransformCache, AChildMovedWithItsParentReadsItsNewWorldPosition) {
    test::TestWorld t;
    Object* parent = t.Make("Parent");
    Object* child = t.Make("Child", parent);
    Object* grandChild = t.Make("GrandChild", child);
    child->SetLocalPosition({1.0f, 0.0f, 0.0f});
    grandChild->SetLocalPosition({0.0f, 2.0f, 0.0f});
    // These reads come before the parent moves on purpose: they give the frame matrices to keep,
    // and a kept matrix that missed the move would show in the next checks.
    ExpectNear(grandChild->Position(), {1.0f, 2.0f, 0.0f});
    ExpectNear(child->TransformPoint({0.0f, 0.0f, 0.0f}), {1.0f, 0.0f, 0.0f});

    parent->SetPosition({10.0f, 0.0f, 0.0f});
    ExpectNear(child->Position(), {11.0f, 0.0f, 0.0f});
    ExpectNear(grandChild->Position(), {11.0f, 2.0f, 0.0f});

    // Turned a quarter about z and doubled: the grandchild's offset turns and grows with it.
    parent->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    parent->SetLocalScale(Vec3(2.0f));
    // The child's offset (1, 0) turns to (0, 1) and doubles to (0, 2), which from (10, 0) gives
    // (10, 2). The grandchild's (0, 2) turns to (-2, 0) and doubles to (-4, 0), giving (6, 2).
    ExpectNear(child->Position(), {10.0f, 2.0f, 0.0f});
    ExpectNear(grandChild->Position(), {6.0f, 2.0f, 0.0f});
    ExpectNear(grandChild->InverseTransformPoint(grandChild->Position()), {0.0f, 0.0f, 0.0f});

    // Setting a world position under the moved parents lands where asked.
    grandChild->SetPosition({3.0f, 4.0f, 5.0f});
    ExpectNear(grandChild->Position(), {3.0f, 4.0f, 5.0f});
    // The step is taken along the world's axes: the parent's own turn and scale do not bend it, so
    // the grandchild moves by exactly (1, 1, 0).
    parent->Translate({1.0f, 1.0f, 0.0f});
    ExpectNear(grandChild->Position(), {4.0f, 5.0f, 5.0f});
}

TEST(TransformCache, ReparentingKeepsOrDropsTheWorldPlaceAndTheMatricesFollow) {
    test::TestWorld t;
    Object* a = t.Make("A");
    Object* b = t.Make("B");
    Object* child = t.Make("Child", a);
    a->SetPosition({5.0f, 0.0f, 0.0f});
    b->SetPosition({0.0f, 7.0f, 0.0f});
    child->SetLocalPosition({1.0f, 1.0f, 0.0f});
    ExpectNear(child->Position(), {6.0f, 1.0f, 0.0f});

    // With true the world place stays and the local one is worked out anew: (6, 1) under B at (0,
    // 7) becomes (6, -6). Moving B up by 1 then lifts the child to (6, 2).
    child->SetParent(b, true);
    ExpectNear(child->Position(), {6.0f, 1.0f, 0.0f});
    b->SetPosition({0.0f, 8.0f, 0.0f});
    ExpectNear(child->Position(), {6.0f, 2.0f, 0.0f});

    // With false the local (6, -6) is kept instead, so under A at (5, 0) the child jumps to (11,
    // -6).
    child->SetParent(a, false);
    ExpectNear(child->Position(), {5.0f + child->LocalPosition().x, child->LocalPosition().y, 0.0f});
    child->SetParent(nullptr, true);
    // The child has no parent now, so a far move of its former one must leave it alone.
    a->SetPosition({100.0f, 0.0f, 0.0f});
    ExpectNear(child->Position(), child->LocalPosition());
}

TEST(TransformCache, CachedMatricesMatchOnesWorkedOutAfreshThroughRandomChanges) {
    test::TestWorld t;
    // The fixed seed repeats the same changes on every run, so a failing round can be reached
    // again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    std::vector<Object*> objects{t.Make("Root")};
    for (int i = 1; i < 24; ++i) {
        // The parent is picked among the objects already made, so the tree cannot start with a
        // loop.
        objects.push_back(t.Make("O" + std::to_string(i), objects[random() % objects.size()]));
    }
    for (int round = 0; round < 300; ++round) {
        Object* o = objects[random() % objects.size()];
        switch (random() % 5) {
        case 0:
            o->SetLocalPosition({value(random), value(random), value(random)});
            break;
        case 1:
            o->SetLocalEulerAngles({0.0f, 0.0f, value(random) * 60.0f});
            break;
        case 2:
            // Keeps the scale between 0.5 and 1.5. A scale of zero would leave a matrix without an
            // inverse, and both SetPosition under a parent and the WorldToLocal check need one.
            o->SetLocalScale(Vec3(0.5f + std::abs(value(random)) / 3.0f));
            break;
        case 3:
            o->SetPosition({value(random), value(random), 0.0f});
            break;
        default: {
            Object* parent = objects[random() % objects.size()];
            // A parent from within o's own subtree would close a loop, so o goes to the top level
            // instead. The last argument mixes moves that keep the world place with moves that
            // keep the local one.
            o->SetParent(parent->IsChildOf(o) ? nullptr : parent, random() % 2 == 0);
            break;
        }
        }
        // Read some, not all: matrices left unread must still come out right later. They come
        // out to the last bit as worked out afresh: layouts compare positions exactly.
        Object* read = objects[random() % objects.size()];
        ASSERT_EQ(read->LocalToWorld(), WorldMatrixByHand(*read))
            << "round " << round << ", " << read->Path();
        ASSERT_EQ(read->WorldToLocal(), glm::inverse(WorldMatrixByHand(*read))) << "round " << round;
        // Worked out as the parent's matrix times the local point, with w = 1 so that the parent's
        // translation counts. Without a parent the local position is the answer as it stands, with
        // no product that could round it.
        Vec3 position = read->Parent() == nullptr
                            ? read->LocalPosition()
                            : Vec3(WorldMatrixByHand(*read->Parent()) * Vec4(read->LocalPosition(), 1.0f));
        ASSERT_EQ(read->Position(), position) << "round " << round;
    }
}

TEST(ActiveInHierarchy, FollowsEveryParentAsTheyChange) {
    test::TestWorld t;
    Object* parent = t.Make("Parent");
    Object* child = t.Make("Child", parent);
    Object* grandChild = t.Make("GrandChild", child);
    EXPECT_TRUE(grandChild->ActiveInHierarchy());

    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(grandChild->ActiveInHierarchy());
    // ActiveSelf is the object's own switch, which a parent going off does not touch.
    EXPECT_TRUE(grandChild->ActiveSelf());
    // Made under an inactive parent: inactive too.
    Object* late = t.Make("Late", child);
    EXPECT_FALSE(late->ActiveInHierarchy());

    // The child's own switch goes off before the parent comes back on, so the parent's return must
    // not wake the child or anything below it.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_TRUE(parent->ActiveInHierarchy());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(grandChild->ActiveInHierarchy());
    child->SetActive(true);
    EXPECT_TRUE(grandChild->ActiveInHierarchy());
    EXPECT_TRUE(late->ActiveInHierarchy());

    // Moved under an inactive object and out again.
    Object* off = t.Make("Off");
    off->SetActive(false);
    grandChild->SetParent(off);
    EXPECT_FALSE(grandChild->ActiveInHierarchy());
    grandChild->SetParent(nullptr);
    EXPECT_TRUE(grandChild->ActiveInHierarchy());

    Ref<Object> childRef(child);
    // The child goes with its parent and at once, so its reference is empty without a step in
    // between.
    t.TheWorld.DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
}

// Records its hooks into a shared journal as "label:Hook".
class Recorder : public Component {
    PW_TYPE(Recorder)
public:
    // One journal serves all recorders, which makes the order between components visible. It
    // outlives each test, so the fixture empties it in SetUp.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    std::string Label;
    std::function<void(Recorder&)> OnFrameDo;
    void OnFirstFrame() override { Lines().push_back(Label + ":First"); }
    void OnFrame() override {
        Lines().push_back(Label + ":Frame");
        if (OnFrameDo) {
            // Moved out and cleared before the call, so it runs for one frame only. The local copy
            // also keeps the function alive while it runs, even when it destroys this component.
            auto once = std::move(OnFrameDo);
            OnFrameDo = nullptr;
            once(*this);
        }
    }
    void OnLateFrame() override { Lines().push_back(Label + ":Late"); }
};
PW_COMPONENT(Recorder, Component)

// No description of its own: the world cannot know its hooks from its type and calls it anyway.
class UndescribedRecorder : public Recorder {
public:
    void OnPhysicsStep() override { Lines().push_back(Label + ":Step"); }
};

class HookListTest : public ::testing::Test {
protected:
    void SetUp() override { Recorder::Lines().clear(); }
    Recorder* Make(const std::string& label, Object* parent = nullptr) {
        auto* r = t.Make(label, parent)->Add<Recorder>();
        r->Label = label;
        return r;
    }
    // Hands over the lines and empties the journal, so each expected list holds just what happened
    // since the last call.
    std::vector<std::string> Take() {
        auto lines = Recorder::Lines();
        Recorder::Lines().clear();
        return lines;
    }
    test::TestWorld t;
};

TEST_F(HookListTest, AComponentDestroyedDuringThePassIsNotCalledAgainAndNoOtherIsSkipped) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Recorder* c = Make("c");
    Make("d");
    // This step uses up the OnFirstFrame calls, and Take drops their lines, so the lists below
    // hold frame and late hooks only.
    t.Step();
    Take();
    Ref<Recorder> cRef(c);
    // a ends b (after it in the list) and itself at once: neither is called again, c and d are.
    a->OnFrameDo = [&](Recorder& self) {
        t.TheWorld.DestroyImmediate(&b->GetObject());
        t.TheWorld.DestroyImmediate(&self);
    };
    t.Step();
    // a has its frame line, written before its callback ran, but no late line. b has no line at
    // all, as it was gone before its turn came.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Frame", "c:Frame", "d:Frame", "c:Late", "d:Late"}));
    // c ends its own object inside its hook; its memory stays good until the pass is over.
    c->OnFrameDo = [&](Recorder& self) {
        t.TheWorld.DestroyImmediate(&self.GetObject());
        self.Lines().push_back(self.Label + ":after");
    };
    t.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:Frame", "c:after", "d:Frame", "d:Late"}));
    EXPECT_FALSE(cRef);
    t.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"d:Frame", "d:Late"}));
}

TEST_F(HookListTest, AComponentAddedDuringThePassWaitsForTheNextFrame) {
    Recorder* a = Make("a");
    Make("b");
    t.Step();
    Take();
    a->OnFrameDo = [&](Recorder& self) {
        Make("new");
        Make("child", &self.GetObject());
    };
    t.Step();
    // The two new components get nothing in this frame, not even the late hook that runs after
    // they were added.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Frame", "b:Frame", "a:Late", "b:Late"}));
    t.Step();
    // Both first hooks run before any frame hook. "child" hangs under a but still comes after b:
    // the order is that of adding, not that of the tree.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"new:First", "child:First", "a:Frame", "b:Frame", "new:Frame",
                                        "child:Frame", "a:Late", "b:Late", "new:Late", "child:Late"}));
}

TEST_F(HookListTest, FirstFramesAndHooksKeepTheOrderAttachedWhateverTheOrderEnabled) {
    Object* holder = t.Make("Holder");
    // early is attached first but is held back by its inactive object, and late is attached second
    // but switched on first. Sorting by the time of enabling would put late in front.
    holder->SetActive(false);
    Recorder* early = holder->Add<Recorder>();
    early->Label = "early";
    Recorder* late = Make("late");
    late->SetEnabled(false);
    t.Step();
    EXPECT_TRUE(Take().empty());
    late->SetEnabled(true);
    holder->SetActive(true);
    t.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"early:First", "late:First", "early:Frame", "late:Frame",
                                                "early:Late", "late:Late"}));
    // Switched off and on again: back in its old place, not at the end.
    early->SetEnabled(false);
    t.Step();
    early->SetEnabled(true);
    // Drops the lines of the step in which only late ran.
    Take();
    t.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"early:Frame", "late:Frame", "early:Late", "late:Late"}));
    // Switching off and on does not start a component again, which is why the list above has no
    // second "early:First".
    EXPECT_TRUE(early->HasStarted());
}

TEST_F(HookListTest, ASubclassWithoutItsOwnDescriptionIsStillCalledForItsHooks) {
    auto* r = t.Make("u")->Add<UndescribedRecorder>();
    r->Label = "u";
    t.StepSeconds(1.0);
    std::vector<std::string> lines = Take();
    // Compared with the world's own counters, so the test does not depend on how many frames or
    // physics steps make up a second.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "u:Step"), t.TheWorld.GetTime().PhysicsStepCount);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "u:Frame"), t.TheWorld.GetTime().FrameCount);
}

TEST(Handles, AStaleReferenceReadsEmptyEvenWhenItsSlotIsTakenAgain) {
    test::TestWorld t;
    Object* first = t.Make("First");
    Recorder* component = first->Add<Recorder>();
    Ref<Object> objectRef(first);
    Ref<Recorder> componentRef(component);
    // Made from the reference to the derived type, so it must empty together with it.
    Ref<Component> baseRef(componentRef);
    EXPECT_EQ(objectRef.Get(), first);
    EXPECT_EQ(baseRef.Get(), component);

    t.TheWorld.Destroy(first);
    EXPECT_TRUE(objectRef); // deferred to the end of the frame
    t.Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    // Converting a reference that is already stale gives an empty one and must not reach for the
    // freed component.
    EXPECT_EQ(Ref<Component>(componentRef).Get(), nullptr);

    // New objects take the freed slots; the old references still read empty.
    std::vector<Object*> made;
    // Many objects are made so that the freed slots are used again. A reference that looked at the
    // slot alone would now find one of the new objects.
    for (int i = 0; i < 64; ++i) {
        made.push_back(t.Make("New" + std::to_string(i)));
        made.back()->Add<Recorder>();
    }
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    for (Object* o : made) {
        EXPECT_EQ(Ref<Object>(o).Get(), o);
    }

    // A component destroyed alone: its object's reference stays.
    Recorder* second = made[0]->Get<Recorder>();
    Ref<Recorder> secondRef(second);
    t.TheWorld.DestroyImmediate(second);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Ref<Object>(made[0]).Get(), made[0]);
}

TEST(Handles, AComponentFreedWithoutBeingDestroyedReadsEmptyAndLeavesTheFrame) {
    test::TestWorld t;
    Ref<Recorder> ref;
    {
        // An object that never joined a scene: dropped, not destroyed.
        auto loose = std::make_shared<Object>(t.TheWorld, "Loose");
        // No scene holds the object, so loose keeps it alive, and the end of the block frees it
        // and the component without any Destroy call.
        Recorder* r = loose->Add<Recorder>();
        ref = Ref<Recorder>(r);
        EXPECT_TRUE(ref);
    }
    EXPECT_FALSE(ref);
    t.Step(2); // the frame must not reach the freed component
}

// A listed type: World::FindAll reads its list.
class Listed : public Component {
    PW_TYPE(Listed)
public:
    static void Describe(TypeBuilder<Listed>& t) { t.KeepList(); }
};
PW_COMPONENT(Listed, Component)
class ListedLeaf : public Listed {
    // Has no description of its own, yet a search for Listed must find it, as the random test
    // checks by adding both types.
    PW_TYPE(ListedLeaf)
};
PW_COMPONENT(ListedLeaf, Listed)

std::vector<Listed*> FindByWalk(World& world, bool includeInactive) {
    // The yardstick for the list: it asks every object in walking order, so both the contents and
    // the order of the result come from the scenes themselves.
    std::vector<Listed*> out;
    for (Object* o : world.AllObjects(includeInactive)) {
        o->AppendAll(out);
    }
    return out;
}

TEST(ListedTypes, FindAllFromTheListMeetsWhatAWalkOfTheScenesMeetsInTheSameOrder) {
    test::TestWorld t;
    std::mt19937 random(11);
    Scene* second = t.TheWorld.Scenes().Create("Second");
    std::vector<Object*> objects;
    auto pick = [&]() { return objects[random() % objects.size()]; };
    for (int round = 0; round < 400; ++round) {
        // With fewer than four objects the round always makes one. That keeps pick from dividing
        // by zero on an empty list and fills the scenes again after a large subtree is destroyed.
        unsigned what = objects.size() < 4 ? 0 : random() % 9;
        switch (what) {
        case 0: {
            Object* parent = objects.empty() || random() % 3 == 0 ? nullptr : pick();
            // Only an object without a parent is given a scene here, and then the second one about
            // half the time.
            Object* o = t.TheWorld.CreateObject("O" + std::to_string(round), parent,
                                                parent == nullptr && random() % 2 ? second : nullptr);
            objects.push_back(o);
            break;
        }
        case 1:
            if (random() % 2) {
                pick()->Add<Listed>();
            } else {
                pick()->Add<ListedLeaf>();
            }
            break;
        case 2:
            pick()->SetActive(random() % 3 != 0);
            break;
        case 3: {
            Object* o = pick();
            Object* parent = random() % 4 == 0 ? nullptr : pick();
            // A move below itself would make a loop, so such a round changes nothing.
            if (parent == nullptr || !parent->IsChildOf(o)) {
                o->SetParent(parent);
            }
            break;
        }
        case 4:
            pick()->SetSiblingIndex(static_cast<int>(random() % 4));
            break;
        case 5:
            if (Listed* l = pick()->Get<Listed>()) {
                t.TheWorld.DestroyImmediate(l);
            }
            break;
        case 6: {
            Object* o = pick();
            // Forgotten first: the subtree is freed at once.
            std::erase_if(objects, [o](Object* x) { return x->IsChildOf(o); });
            t.TheWorld.DestroyImmediate(o);
            break;
        }
        case 7:
            t.TheWorld.Scenes().MarkSurvive(pick());
            break;
        default:
            if (Listed* l = pick()->Get<Listed>()) {
                l->SetEnabled(!l->IsEnabled());
            }
            break;
        }
        for (bool includeInactive : {false, true}) {
            // Checked after every single change, with and without inactive objects, so a mismatch
            // stops at the round that caused it.
            ASSERT_EQ(t.TheWorld.FindAll<Listed>(includeInactive), FindByWalk(t.TheWorld, includeInactive))
                << "round " << round << (includeInactive ? " with inactive" : "");
        }
    }
    // Unloading does not update the objects list, which may now hold dead pointers, so nothing
    // reads it from here on.
    t.TheWorld.Scenes().Unload(second);
    EXPECT_EQ(t.TheWorld.FindAll<Listed>(true), FindByWalk(t.TheWorld, true));
}

} // namespace
} // namespace pw
