/*
 * Checks how chapter progress is kept in the settings under two keys: the highest index reached
 * and the index saved last. Saving turns a scene name into its index in the chapter menu, and
 * loading turns an index back into a name, so the tests set the keys directly, call the manager
 * and read both values back. The manager is also a single instance that stays alive across scene
 * loads. In a development world its creation alone raises the total to 1000000.
 */
#include "FlowContent.h"

#include "game/flow/SaveLoadManager.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

class SaveLoadManagerTest : public ::testing::Test {
protected:
    // The chapter list arrives after the component is created. The tests count on its flat order:
    // C0 is 0, C1 is 3, C2 is 4 and C2a is 5, so 6 is the first index past the end.
    SaveLoadManager* MakeStore() {
        SaveLoadManager* store = t.Make("Progress")->Add<SaveLoadManager>();
        store->SetChapterMenu(test::MakeThreeChapters());
        return store;
    }
    SettingsStore& Settings() { return t.TheWorld.Settings(); }
    pw::test::TestWorld t;
};

TEST_F(SaveLoadManagerTest, FreshInstallReadsZeroAndStoresIt) {
    SaveLoadManager* store = MakeStore();
    ASSERT_FALSE(Settings().HasKey("chapterProgress"));
    EXPECT_EQ(store->GetTotalProgress(), 0);
    EXPECT_TRUE(Settings().HasKey("chapterProgress"));
    // The fallback of -1 would come back if nothing were stored, so 0 proves that the getter wrote
    // its default.
    EXPECT_EQ(Settings().GetInt("chapterProgress", -1), 0);
    EXPECT_EQ(store->GetCurrentProgress(), 0);
    EXPECT_EQ(Settings().GetInt("currentChapterProgress", -1), 0);
}

// One save: the stored total before it, the scene saved, and both values expected afterwards.
struct SaveCase {
    int TotalBefore;
    const char* Scene;
    int TotalAfter;
    int CurrentAfter;
};

TEST_F(SaveLoadManagerTest, SaveRaisesTotalOnlyUpwardsAndAlwaysSetsCurrent) {
    const SaveCase cases[] = {
        {0, "C2", 4, 4},             // first arrival in chapter 2
        {3, "C2", 4, 4},             // raised from below
        {5, "C2", 5, 4},             // replaying an earlier chapter keeps the total
        {5, "C0", 5, 0},             // back to the start
        {1000000, "C2a", 1000000, 5} // everything unlocked already
    };
    SaveLoadManager* store = MakeStore();
    for (const SaveCase& c : cases) {
        Settings().SetInt("chapterProgress", c.TotalBefore);
        // No scene has the index -7, so a save that failed to write the current value would show
        // up.
        Settings().SetInt("currentChapterProgress", -7);
        store->Save(c.Scene);
        EXPECT_EQ(store->GetTotalProgress(), c.TotalAfter) << c.Scene << " from " << c.TotalBefore;
        EXPECT_EQ(store->GetCurrentProgress(), c.CurrentAfter) << c.Scene << " from " << c.TotalBefore;
    }
}

TEST_F(SaveLoadManagerTest, SaveIgnoresScenesOutsideTheChapterList) {
    SaveLoadManager* store = MakeStore();
    // Two different values, so a write to either key, or a mix-up of the two, would be noticed.
    Settings().SetInt("chapterProgress", 2);
    Settings().SetInt("currentChapterProgress", 1);
    store->Save("SomeGameplayScene");
    store->Save("c2"); // names compare case-sensitively
    EXPECT_EQ(store->GetTotalProgress(), 2);
    EXPECT_EQ(store->GetCurrentProgress(), 1);
    // Saving an unlisted scene is an ordinary case and stays silent, unlike loading an unknown
    // index.
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 0);
}

TEST_F(SaveLoadManagerTest, SceneListedTwiceIsSavedUnderTheLowerIndex) {
    SaveLoadManager* store = t.Make("Progress")->Add<SaveLoadManager>();
    // A is a chapter at index 0 and is listed again among the scenes of B; the first match wins.
    store->SetChapterMenu(test::MakeChapterMenu({{"A", {}}, {"B", {"A"}}}));
    store->Save("A");
    EXPECT_EQ(store->GetCurrentProgress(), 0);
    EXPECT_EQ(store->GetTotalProgress(), 0);
}

TEST_F(SaveLoadManagerTest, LoadGivesTheSceneOfAnIndexOrFallsBackToTheMainMenu) {
    SaveLoadManager* store = MakeStore();
    EXPECT_EQ(store->Load(0), "C0");
    EXPECT_EQ(store->Load(3), "C1");
    EXPECT_EQ(store->Load(5), "C2a");
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 0);
    // One past the end and one below the start. The log is cleared for each, so both must report
    // the error themselves.
    for (int index : {6, -1}) {
        t.Log.Clear();
        EXPECT_EQ(store->Load(index), "MainMenu") << index;
        EXPECT_TRUE(t.Log.Has(LogLevel::Error, "Index does not exist in chapter data")) << index;
    }
}

TEST_F(SaveLoadManagerTest, FirstInstanceSurvivesLoadsAndASecondDestroysItself) {
    SaveLoadManager* first = MakeStore();
    EXPECT_EQ(SaveLoadManager::Instance(), first);
    // Living in the survivors' scene keeps the manager alive when a single-mode load replaces the
    // others.
    EXPECT_EQ(first->GetObject().GetScene(), t.TheWorld.Scenes().Survivors());
    Object* second = t.Make("Progress2");
    // The Ref turns empty once the object is destroyed, where the raw pointer would be left
    // dangling. The step below carries the destruction out.
    Ref<Object> secondRef(second);
    second->Add<SaveLoadManager>();
    t.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(SaveLoadManager::Instance(), first);
}

#ifndef PW_DEVELOPMENT_BUILD
// The key is still missing because creation writes no progress here; the first read would store
// it.
TEST_F(SaveLoadManagerTest, ReleaseBuildUnlocksNothingAtCreation) {
    MakeStore();
    EXPECT_FALSE(Settings().HasKey("chapterProgress"));
}
#endif

TEST(SaveLoadManager, DevelopmentBuildUnlocksEveryChapterAtCreation) {
    WorldOptions options = pw::test::TestWorld::DefaultOptions();
    options.Development = true;
    pw::test::TestWorld t(options);
    // A real earlier value, to show that creation overwrites it and does not merely fill a gap.
    t.TheWorld.Settings().SetInt("chapterProgress", 3);
    SaveLoadManager* store = t.Make("Progress")->Add<SaveLoadManager>();
    EXPECT_EQ(t.TheWorld.Settings().GetInt("chapterProgress"), 1000000);
    store->SetChapterMenu(test::MakeThreeChapters());
    // C1 has index 3, far below 1000000, so the total stays and only the current value moves.
    store->Save("C1");
    EXPECT_EQ(store->GetTotalProgress(), 1000000);
    EXPECT_EQ(store->GetCurrentProgress(), 3);
}

TEST(SaveLoadManager, ReadsItsChapterListFromATemplate) {
    pw::test::TestWorld t;
    AssetDb& assets = t.TheWorld.Assets();
    // Both files must be on disk before the template is loaded, since the template names the
    // chapter list by its path.
    pw::test::WriteFile(assets.FullPath("assets/Chapters.json"), test::ThreeChapterJson());
    pw::test::WriteFile(assets.FullPath("templates/Progress.json"), R"({"type": "Template", "object":
        {"name": "Progress", "components": [{"type": "SaveLoadManager", "_chapterMenu": "assets/Chapters.json"}]}})");
    auto templ = assets.Load<Template>("templates/Progress.json");
    ASSERT_NE(templ, nullptr);
    t.TheWorld.Clone(*templ);
    ASSERT_NE(SaveLoadManager::Instance(), nullptr);
    EXPECT_EQ(SaveLoadManager::Instance()->Load(4), "C2");
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 0);
}

} // namespace
} // namespace pw::game
