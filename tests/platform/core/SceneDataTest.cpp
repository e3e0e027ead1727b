/*
 * Loads scenes, templates and other assets from JSON files and checks the objects that come out,
 * along with cloning, asynchronous loads and which assets stay listed. The fixture writes the
 * files while it prepares the options, before the world exists, and then loads the project, whose
 * build list decides which scenes may be loaded. Small components and one asset type supply the
 * fields, references and events that the data fills. Problems are looked for in the world's log.
 */
#include "support/TestWorld.h"

#include "platform/core/DesignerEvent.h"
#include "platform/core/ObjectReader.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

enum class Mood { Calm = 0, Angry = 1 };
PW_ENUM(Mood, {"Calm", 0}, {"Angry", 1})

struct Step {
    int Index = 0;
    std::string Label;
    static void Describe(RecordBuilder<Step>& r) {
        r.Field("Index", &Step::Index).Field("Label", &Step::Label);
    }
};

class Prop : public Component {
    PW_TYPE(Prop)
public:
    // The default matters: the scene with a bad weight must leave 1.5 here.
    float Weight = 1.5f;
    Mood Feeling = Mood::Calm;
    Color Tint = Color::White();
    std::vector<Step> Steps;
    // The data gives this field and PartnerProp the same "#b". The field's type decides the
    // result: here the object with that id, there the Prop on it.
    Ref<Object> Partner;
    Ref<Prop> PartnerProp;
    DesignerEvent OnPoke;
    int Received = 0;
    static void Describe(TypeBuilder<Prop>& t) {
        // These names are the keys used in the JSON. Receive is listed as well, so that an event
        // in the data can call it by name.
        t.Field("Weight", &Prop::Weight)
            .Field("Feeling", &Prop::Feeling)
            .Field("Tint", &Prop::Tint)
            .Field("Steps", &Prop::Steps)
            .Field("Partner", &Prop::Partner)
            .Field("PartnerProp", &Prop::PartnerProp)
            .Field("OnPoke", &Prop::OnPoke)
            .Method("Receive", &Prop::Receive);
    }
    // Adds up instead of storing, so an event delivered twice would show as 10 and not 5.
    void Receive(int amount) { Received += amount; }
};
PW_COMPONENT(Prop, Component)

// Records how many live Props its OnCreate saw resolved, to check that references are set before creation.
class Watcher : public Component {
    PW_TYPE(Watcher)
public:
    Ref<Prop> Target;
    bool SawTargetAtCreation = false;
    static void Describe(TypeBuilder<Watcher>& t) { t.Field("Target", &Watcher::Target); }
    // The state has to be noted at this moment. A look at Target after the load could not tell
    // whether it was set before or after creation.
    void OnCreate() override { SawTargetAtCreation = static_cast<bool>(Target); }
};
PW_COMPONENT(Watcher, Component)

// Holds a template, as a spawner would.
class Spawner : public Component {
    PW_TYPE(Spawner)
public:
    // Holding a template here keeps it in the asset database through a single load, for as long as
    // the component itself survives.
    AssetRef<Template> Prefab;
    static void Describe(TypeBuilder<Spawner>& t) { t.Field("Prefab", &Spawner::Prefab); }
};
PW_COMPONENT(Spawner, Component)

// A data asset that holds another, as a material holds its textures.
class Bundle : public Asset {
    PW_TYPE(Bundle)
public:
    AssetRef<Template> Inner;
    static void Describe(TypeBuilder<Bundle>& t) { t.Field("Inner", &Bundle::Inner); }
};
PW_ASSET(Bundle, Asset)

class SceneDataTest : public ::testing::Test {
protected:
    // Options() runs before t is constructed, so the content files are on disk by the time the
    // world is made.
    SceneDataTest() : t(Options()) {}
    static WorldOptions Options() {
        WorldOptions o = test::TestWorld::DefaultOptions();
        // The empty names hold places open, which puts Screen at layer 5 and Draggable at layer 8.
        test::WriteFile(
            o.ContentDir + "/project.json",
            R"({"buildList": ["One", "Two", "Bad", "Holder"], "layers": ["Normal", "", "", "", "", "Screen", "", "", "Draggable"]})");
        // A's component points at "#b" before the child with that id appears in the text, so a
        // reference can only be resolved once the objects it may name have been read. Watcher uses
        // the other form, a path of names.
        test::WriteFile(o.ContentDir + "/scenes/One.json", R"({"objects": [
            {"name": "A", "id": "a", "tag": "Grabbable", "layer": "Draggable", "position": [1, 2],
             "components": [{"type": "Prop", "Weight": 3, "Feeling": "Angry", "Tint": "#FF000080",
                             "Steps": [{"Index": 2, "Label": "x"}], "Partner": "#b", "PartnerProp": "#b",
                             "OnPoke": [{"target": "#b", "type": "Prop", "method": "Receive", "args": [5]}]}],
             "children": [{"name": "Child", "id": "b", "components": [{"type": "Prop"}]}]},
            {"name": "W", "components": [{"type": "Watcher", "Target": "A/Child"}]}]})");
        test::WriteFile(o.ContentDir + "/scenes/Two.json", R"({"objects": [{"name": "Two"}]})");
        // The wrong value sits in a nested child and a correct object follows it, so the test sees
        // both the path in the error and that loading goes on.
        test::WriteFile(o.ContentDir + "/scenes/Bad.json", R"({"objects": [
            {"name": "Root", "children": [{"name": "Box", "components": [{"type": "Prop", "Weight": "heavy"}]}]},
            {"name": "Fine", "components": [{"type": "Prop", "Weight": 2}]}]})");
        test::WriteFile(o.ContentDir + "/scenes/Holder.json", R"({"objects": [
            {"name": "H", "components": [{"type": "Spawner", "Prefab": "templates/Pair.json"}]}]})");
        test::WriteFile(o.ContentDir + "/templates/Lone.json",
                        R"({"type": "Template", "object": {"name": "L"}})");
        test::WriteFile(o.ContentDir + "/templates/Kept.json",
                        R"({"type": "Template", "object": {"name": "K"}})");
        test::WriteFile(o.ContentDir + "/templates/Deep.json",
                        R"({"type": "Template", "object": {"name": "D"}})");
        // In path order this comes after templates/Deep.json, the asset it holds. A single pass in
        // that order would meet Deep while the bundle still held it, and so leave it behind.
        test::WriteFile(o.ContentDir + "/wraps/bundle.json",
                        R"({"type": "Bundle", "Inner": "templates/Deep.json"})");
        // The root refers to its own child by id, so each clone needs the reference pointed at its
        // own copy of that child.
        test::WriteFile(o.ContentDir + "/templates/Pair.json", R"({"type": "Template", "object":
            {"name": "Pair", "components": [{"type": "Prop", "Partner": "#other", "PartnerProp": "#other"}],
             "children": [{"name": "Other", "id": "other", "components": [{"type": "Prop", "Weight": 9}]}]}})");
        return o;
    }
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a project that
    // did not load.
    void SetUp() override { ASSERT_TRUE(t.TheWorld.LoadProject()); }
    test::TestWorld t;
};

TEST_F(SceneDataTest, FieldsReferencesAndEventsLoadFromData) {
    Scene* scene = t.TheWorld.Scenes().LoadNow("One", LoadMode::Additive);
    ASSERT_NE(scene, nullptr);
    Object* a = t.TheWorld.FindObject("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Tag(), "Grabbable");
    EXPECT_EQ(a->Layer(), 8);
    EXPECT_FLOAT_EQ(a->Position().y, 2.0f);
    Prop* p = a->Get<Prop>();
    EXPECT_FLOAT_EQ(p->Weight, 3.0f);
    EXPECT_EQ(p->Feeling, Mood::Angry);
    // The last two hex digits of #FF000080 are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(p->Tint.a, 128.0f / 255.0f, 1e-6f);
    ASSERT_EQ(p->Steps.size(), 1u);
    EXPECT_EQ(p->Steps[0].Label, "x");
    Object* child = a->Find("Child");
    EXPECT_EQ(p->Partner.Get(), child);
    EXPECT_EQ(p->PartnerProp.Get(), child->Get<Prop>());
    // The event's target, method and argument all come from the data: it calls Receive(5) on the
    // child's Prop.
    p->OnPoke.Raise();
    EXPECT_EQ(child->Get<Prop>()->Received, 5);
    EXPECT_TRUE(t.TheWorld.FindObject("W")->Get<Watcher>()->SawTargetAtCreation);
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 0);
}

TEST_F(SceneDataTest, BadFieldIsReportedWithFileObjectAndFieldAndTheRestLoads) {
    t.TheWorld.Scenes().LoadNow("Bad", LoadMode::Additive);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error,
                          "scenes/Bad.json: Root/Box: Prop.Weight: expected a number, got \"heavy\""));
    // One bad field gives one error; the objects around it add none.
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 1);
    Object* box = t.TheWorld.FindObject("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->Get<Prop>()->Weight, 1.5f); // keeps its default
    EXPECT_FLOAT_EQ(t.TheWorld.FindObject("Fine")->Get<Prop>()->Weight, 2.0f);
}

TEST_F(SceneDataTest, CloneRemapsReferencesInsideTheTemplate) {
    auto templ = t.TheWorld.Assets().Load<Template>("templates/Pair.json");
    ASSERT_NE(templ, nullptr);
    Object* first = t.TheWorld.Clone(*templ, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    // Two clones are needed: with one, a reference that always led to the first clone's child
    // would go unnoticed.
    Object* second = t.TheWorld.Clone(*templ, Vec3(-5, 0, 0), Quat(1, 0, 0, 0));
    EXPECT_EQ(first->Get<Prop>()->Partner.Get(), first->Find("Other"));
    EXPECT_EQ(second->Get<Prop>()->Partner.Get(), second->Find("Other"));
    EXPECT_FLOAT_EQ(second->Position().x, -5.0f);

    // Cloning a live object: inner references follow the clone, outer ones stay.
    Object* outside = t.Make("Outside");
    first->Find("Other")->Get<Prop>()->Partner = Ref<Object>(outside);
    // 42 appears nowhere in the template, so finding it on the copy shows that the clone took the
    // live object's values.
    first->Get<Prop>()->Weight = 42;
    Object* copy = t.TheWorld.Clone(*first, Vec3(0, 3, 0), Quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(copy->Get<Prop>()->Weight, 42.0f);
    EXPECT_EQ(copy->Get<Prop>()->Partner.Get(), copy->Find("Other"));
    EXPECT_EQ(copy->Get<Prop>()->PartnerProp.Get(), copy->Find("Other")->Get<Prop>());
    EXPECT_EQ(copy->Find("Other")->Get<Prop>()->Partner.Get(), outside);
}

TEST_F(SceneDataTest, AsyncLoadWaitsForActivationThenCompletes) {
    auto load = t.TheWorld.Scenes().LoadAsync("Two", LoadMode::Additive);
    // Set before the first Step, so the load has no chance to activate while it is still allowed
    // to.
    load->SetAllowActivation(false);
    bool completed = false;
    load->OnCompleted([&](SceneLoad&) { completed = true; });
    t.Step(5);
    // Five steps pass and the load still waits: it is not done, and none of the scene's objects
    // can be found.
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(t.TheWorld.FindObject("Two"), nullptr);
    load->SetAllowActivation(true);
    t.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_NE(t.TheWorld.FindObject("Two"), nullptr);
}

TEST_F(SceneDataTest, CancelledLoadNeverActivatesAndReleasesItsWaiters) {
    auto load = t.TheWorld.Scenes().LoadAsync("Two", LoadMode::Additive);
    load->SetAllowActivation(false);
    int completions = 0;
    load->OnCompleted([&](SceneLoad& done) {
        ++completions;
        // Waiters are called on a cancel too, so a callback must be ready for a load without a
        // scene.
        EXPECT_EQ(done.GetScene(), nullptr);
    });
    t.Step(2);
    t.TheWorld.Scenes().Cancel(load);
    // No Step comes between Cancel and these checks: the load is done and its callback has run by
    // the time Cancel returns.
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->IsCancelled());
    EXPECT_EQ(completions, 1);
    // Allowing activation afterwards must not revive the load: three more steps bring no second
    // completion and no scene.
    load->SetAllowActivation(true);
    t.Step(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(load->GetScene(), nullptr);
    EXPECT_EQ(t.TheWorld.FindObject("Two"), nullptr);
}

TEST_F(SceneDataTest, SingleLoadKeepsSurvivingObjects) {
    Object* keeper = t.Make("Keeper");
    t.TheWorld.Scenes().MarkSurvive(keeper);
    Object* loser = t.Make("Loser");
    // The raw pointer must not be followed once the object is destroyed; the Ref turns false
    // instead, and that is what the test asks.
    Ref<Object> loserRef(loser);
    t.TheWorld.Scenes().Load("Two");
    t.Step();
    EXPECT_EQ(t.TheWorld.Scenes().Active()->Name(), "Two");
    EXPECT_FALSE(loserRef);
    // The same pointer comes back, so the survivor was carried over and not built anew.
    EXPECT_EQ(t.TheWorld.FindObject("Keeper"), keeper);
}

TEST_F(SceneDataTest, ASingleLoadForgetsTheAssetsThatOnlyTheScenesGoneHeld) {
    AssetDb& assets = t.TheWorld.Assets();
    // Held by a survivor (made while the test's own scene is there).
    Object* keeper = t.Make("Keeper");
    keeper->Add<Spawner>()->Prefab = AssetRef<Template>(assets.Load<Template>("templates/Kept.json"));
    t.TheWorld.Scenes().MarkSurvive(keeper);
    t.TheWorld.Scenes().LoadNow("Holder", LoadMode::Single);
    ASSERT_NE(t.TheWorld.FindObject("H"), nullptr);
    // A weak pointer watches the template without holding it. A shared one would keep it alive and
    // spoil the check after the next load.
    std::weak_ptr<Template> pair = t.TheWorld.FindObject("H")->Get<Spawner>()->Prefab.Shared();
    ASSERT_FALSE(pair.expired());
    // Loaded and let go at once; held only through another unheld asset (listed after it); made
    // in code.
    ASSERT_NE(assets.Load<Template>("templates/Lone.json"), nullptr);
    // The bundle is released at the end of this statement, which leaves only the database holding
    // it, and the bundle holding Deep.
    std::weak_ptr<Template> deep = assets.Load<Bundle>("wraps/bundle.json")->Inner.Shared();
    assets.Add("made/in/code", std::make_shared<Template>());
    // Without this check, the later ones for missing assets would also pass if the assets had
    // never been listed.
    ASSERT_TRUE(assets.Has("templates/Pair.json") && assets.Has("templates/Lone.json") &&
                assets.Has("wraps/bundle.json") && assets.Has("templates/Deep.json"));

    t.TheWorld.Scenes().LoadNow("Two", LoadMode::Single);
    // This shows that the template itself is destroyed, while Has below shows that its entry is
    // gone.
    EXPECT_TRUE(pair.expired());
    EXPECT_FALSE(assets.Has("templates/Pair.json"));
    EXPECT_FALSE(assets.Has("templates/Lone.json"));
    EXPECT_FALSE(assets.Has("wraps/bundle.json"));
    EXPECT_FALSE(assets.Has("templates/Deep.json"));
    EXPECT_TRUE(deep.expired());
    // The keeper's Spawner still holds this one.
    EXPECT_TRUE(assets.Has("templates/Kept.json"));
    // Nothing in the test holds this asset either, but it stays: it was added without a file to
    // read it from again.
    EXPECT_TRUE(assets.Has("made/in/code"));
    // A forgotten asset is read again when asked for.
    auto again = assets.Load<Template>("templates/Pair.json");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Data["name"], "Pair");
    // An additive load forgets nothing.
    ASSERT_NE(assets.Load<Template>("templates/Lone.json"), nullptr);
    t.TheWorld.Scenes().LoadNow("Holder", LoadMode::Additive);
    // Nothing holds this template, so a single load would have dropped it, as it did above.
    EXPECT_TRUE(assets.Has("templates/Lone.json"));
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 0);
}

// Does not use the fixture, because the development flag has to be set in the options before the
// world is made.
TEST(SceneData, DevelopmentOnlyObjectsAreBuiltInDevelopmentBuildsOnly) {
    for (bool development : {false, true}) {
        WorldOptions o = test::TestWorld::DefaultOptions();
        o.Development = development;
        test::WriteFile(o.ContentDir + "/project.json", R"({"buildList": ["Dev"]})");
        test::WriteFile(o.ContentDir + "/scenes/Dev.json",
                        R"({"objects": [{"name": "Game"}, {"name": "Debug", "developmentOnly": true}]})");
        test::TestWorld t(o);
        ASSERT_TRUE(t.TheWorld.LoadProject());
        t.TheWorld.Scenes().LoadNow("Dev", LoadMode::Additive);
        EXPECT_NE(t.TheWorld.FindObject("Game"), nullptr);
        // One comparison covers both passes: the object must be missing when the flag is false and
        // present when it is true.
        EXPECT_EQ(t.TheWorld.FindObject("Debug") != nullptr, development);
        EXPECT_EQ(t.Log.Count(LogLevel::Error), 0);
    }
}

TEST_F(SceneDataTest, SceneOutsideTheBuildListIsNotLoaded) {
    t.TheWorld.Scenes().Load("Nowhere");
    t.Step();
    EXPECT_TRUE(
        t.Log.Has(LogLevel::Error,
                  "Scene 'Nowhere' couldn't be loaded because it has not been added to the build list"));
    // The refused load unloads nothing: the scene that was active before is still active.
    EXPECT_EQ(t.TheWorld.Scenes().Active(), t.MainScene);
}

} // namespace
} // namespace pw
