/*
 * Checks the data records behind the scene flow: how scene names map to flat chapter indices and
 * back, which JSON forms a scene reference accepts, and how settings and the scene catalogue load.
 * The index tests run on menus built in code, so they need no files. The loading tests first write
 * a JSON file into a test world's content folder and then read it through that world's asset
 * database, which ties the serialised form to the typed fields.
 */
#include "FlowContent.h"

#include "game/flow/GameSettings.h"
#include "game/flow/SceneData.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

struct IndexCase {
    const char* Scene;
    int Index;
};

TEST(ChapterMenu, NumbersChaptersAndSubChaptersInFlatOrder) {
    auto menu = test::MakeThreeChapters();
    const IndexCase cases[] = {{"C0", 0}, {"C0a", 1}, {"C0b", 2}, {"C1", 3}, {"C2", 4}, {"C2a", 5}};
    for (const IndexCase& c : cases) {
        EXPECT_EQ(menu->ProgressIndexOf(c.Scene), c.Index) << c.Scene;
        EXPECT_EQ(menu->SceneNameAt(c.Index), c.Scene) << c.Index;
    }
    EXPECT_EQ(menu->EntryCount(), 6);
}

TEST(ChapterMenu, UnknownNamesAndIndicesOutOfRangeAreNotFound) {
    auto menu = test::MakeThreeChapters();
    EXPECT_FALSE(menu->ProgressIndexOf("c0").has_value()); // comparison is case-sensitive
    EXPECT_FALSE(menu->ProgressIndexOf("").has_value());
    EXPECT_FALSE(menu->SceneNameAt(6).has_value());
    EXPECT_FALSE(menu->SceneNameAt(-1).has_value());
    // A default-constructed menu holds no entries, so even index 0 is out of range there, just as
    // 6 is one past the end of the six-entry menu.
    EXPECT_FALSE(ChapterMenu().SceneNameAt(0).has_value());
}

TEST(ChapterMenu, SceneListedTwiceMapsToTheLowerIndex) {
    // A chapter is compared before its own sub-chapters, and earlier chapters before later ones.
    auto menu = test::MakeChapterMenu({{"A", {"B"}}, {"B", {"A"}}});
    // The flat order here is A = 0, its sub-chapter B = 1, chapter B = 2 and its sub-chapter A =
    // 3, so each name has two candidates and the lookup must stop at the first.
    EXPECT_EQ(menu->ProgressIndexOf("A"), 0);
    EXPECT_EQ(menu->ProgressIndexOf("B"), 1);
}

TEST(ChapterMenu, LoadsNestedRecordsFromContent) {
    pw::test::TestWorld t;
    // The JSON gives C0b as a record and the other scenes as plain strings, so one load covers
    // both forms.
    pw::test::WriteFile(t.TheWorld.Assets().FullPath("assets/Chapters.json"), test::ThreeChapterJson());
    auto menu = t.TheWorld.Assets().Load<ChapterMenu>("assets/Chapters.json");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Chapters.size(), 3u);
    EXPECT_EQ(menu->Chapters[0].Name, "chapter0");
    EXPECT_EQ(menu->Chapters[0].SubChapters[1].Scene.SceneName(), "C0b");
    EXPECT_EQ(menu->ProgressIndexOf("C2a"), 5);
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 0);
}

TEST(SceneField, StartsEmptyAndStandsForItsName) {
    SceneField field;
    EXPECT_EQ(field.SceneName(), "");
    field.m_SceneName = "Chapter1";
    // This compiles through SceneField's implicit conversion to a string, which lets a field stand
    // where a scene name is expected.
    const std::string& name = field;
    EXPECT_EQ(name, "Chapter1");
}

TEST(SceneField, ReadsNameOrRecordAndReportsOtherData) {
    ReadContext rc;
    SceneField field;
    EXPECT_TRUE(Serializer<SceneField>::Read(Value("Intro"), field, rc));
    EXPECT_EQ(field.SceneName(), "Intro");
    EXPECT_TRUE(Serializer<SceneField>::Read(
        Value::parse(R"({"m_SceneAsset": "scenes/Menu.json", "m_SceneName": "Menu"})"), field, rc));
    EXPECT_EQ(field.SceneName(), "Menu");
    EXPECT_EQ(field.m_SceneAsset, "scenes/Menu.json");
    WriteContext wc;
    SceneField back;
    // The target starts empty, so both values checked below must have come through the written
    // data.
    EXPECT_TRUE(Serializer<SceneField>::Read(Serializer<SceneField>::Write(field, wc), back, rc));
    EXPECT_EQ(back.SceneName(), "Menu");
    EXPECT_EQ(back.m_SceneAsset, "scenes/Menu.json");
    EXPECT_EQ(rc.ErrorCount, 0);

    pw::test::LogCapture log;
    // A number is neither a name nor a record. The same context was used for the good reads, so
    // the count going from 0 to 1 belongs to this read.
    EXPECT_FALSE(Serializer<SceneField>::Read(Value(3), field, rc));
    EXPECT_EQ(rc.ErrorCount, 1);
}

TEST(GameSettings, DefaultsToTheNewSchemeAndReadsLegacy) {
    const TypeInfo* type = TypeRegistry::Find("GameSettings");
    ASSERT_NE(type, nullptr);
    auto made = std::dynamic_pointer_cast<GameSettings>(type->Create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->SceneLoadingMode, GameSettings::SceneLoading::New);

    pw::test::TestWorld t;
    pw::test::WriteFile(t.TheWorld.Assets().FullPath("assets/Settings.json"),
                        R"({"type": "GameSettings", "SceneLoadingMode": "Legacy"})");
    auto settings = t.TheWorld.Assets().Load<GameSettings>("assets/Settings.json");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->SceneLoadingMode, GameSettings::SceneLoading::Legacy);
}

TEST(SceneData, LoadsTheCatalogue) {
    pw::test::TestWorld t;
    pw::test::WriteFile(
        t.TheWorld.Assets().FullPath("assets/Scenes.json"),
        R"({"type": "SceneData", "GameplayScenes": ["A", "B"], "MainMenu": "MainMenu", "UI": "UI"})");
    auto data = t.TheWorld.Assets().Load<SceneData>("assets/Scenes.json");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GameplayScenes.size(), 2u);
    EXPECT_EQ(data->GameplayScenes[1].SceneName(), "B");
    EXPECT_EQ(data->MainMenu.SceneName(), "MainMenu");
    // Credits is absent from the JSON and keeps its empty default instead of making the load fail.
    EXPECT_EQ(data->Credits.SceneName(), "");
}

} // namespace
} // namespace pw::game
