/*
 * Checks that a world's registry of pressable components follows them as they are enabled and
 * disabled, and lists their objects in hierarchy order. Knob joins and leaves from its enable and
 * disable hooks, so the tests change the registry only by working on components and objects.
 * Objects filters the entries and can be limited to one branch; the helpers turn its result into
 * names to compare.
 */
#include "platform/input/Pressables.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pw {
namespace {

// The smallest pressable: joins the registry while enabled, as the UI's widgets do.
class Knob : public Component {
    PW_TYPE(Knob)
public:
    static void Describe(TypeBuilder<Knob>&) {}
    void OnEnable() override { Pressables::Join(*this); }
    void OnDisable() override { Pressables::Leave(*this); }
};
PW_COMPONENT(Knob, Component)

std::vector<std::string> Names(const std::vector<Object*>& objects) {
    std::vector<std::string> out;
    for (Object* o : objects) {
        out.push_back(o->Name());
    }
    return out;
}

std::vector<std::string> All(World& world, const Object* below = nullptr) {
    // Accepts every component; a null below means the whole world.
    return Names(world.Get<Pressables>().Objects([](const Component&) { return true; }, below));
}

TEST(Pressables, HoldsTheEnabledOnesAsTheyComeAndGo) {
    test::TestWorld t;
    Object* a = t.Make("A");
    Knob* knob = a->Add<Knob>();
    Object* b = t.Make("B");
    b->Add<Knob>();
    EXPECT_EQ(All(t.TheWorld), (std::vector<std::string>{"A", "B"}));
    knob->SetEnabled(false);
    EXPECT_EQ(All(t.TheWorld), (std::vector<std::string>{"B"}));
    knob->SetEnabled(true);
    // Deactivating the object takes its knob out just as disabling the component did.
    b->SetActive(false);
    EXPECT_EQ(All(t.TheWorld), (std::vector<std::string>{"A"}));
    t.TheWorld.Destroy(a);
    t.Step();
    EXPECT_EQ(All(t.TheWorld), std::vector<std::string>{});
    // Asks the registry's own list, which must not keep the inactive B either.
    EXPECT_TRUE(t.TheWorld.Get<Pressables>().All().empty());
}

TEST(Pressables, ObjectsComeInHierarchyOrderEachOnceWhateverOrderTheyJoinedIn) {
    test::TestWorld t;
    Object* menu = t.Make("Menu");
    Object* second = t.Make("Second", menu);
    Object* first = t.Make("First", menu);
    // Puts First ahead of Second although it was made later, so creation order cannot pass for
    // hierarchy order.
    first->SetSiblingIndex(0);
    Object* inner = t.Make("Inner", first);
    Object* after = t.Make("After");
    // Joined last to first, and one object twice.
    after->Add<Knob>();
    inner->Add<Knob>();
    second->Add<Knob>();
    second->Add<Knob>();
    first->Add<Knob>();
    menu->Add<Knob>();
    EXPECT_EQ(All(t.TheWorld), (std::vector<std::string>{"Menu", "First", "Inner", "Second", "After"}));
    // Below an object: only what is under it, not the object itself.
    EXPECT_EQ(All(t.TheWorld, menu), (std::vector<std::string>{"First", "Inner", "Second"}));
    const auto onlySecond = t.TheWorld.Get<Pressables>().Objects(
        [](const Component& c) { return c.GetObject().Name() == "Second"; });
    EXPECT_EQ(Names(onlySecond), std::vector<std::string>{"Second"});
}

} // namespace
} // namespace pw
