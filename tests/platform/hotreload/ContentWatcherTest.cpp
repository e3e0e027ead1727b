/*
 * Changes, breaks, deletes and restores content files under a running world and checks what the
 * game shows afterwards. The fixture writes a small project into a temporary folder, loads its
 * scene S and puts the strip at step 2, so that a reload which loses the player's place is
 * noticed. A test then writes a file, calls Poll to have the change picked up, and steps the world
 * before it looks at a reloaded scene. Poll returns the changed files it found, as paths relative
 * to the content folder; a deleted file is logged but not returned.
 */
#include "platform/hotreload/ContentWatcher.h"

#include "platform/comic/StepSequencer.h"
#include "platform/loc/Localization.h"
#include "platform/loc/TextTarget.h"
#include "platform/ui/RichText.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pw {
namespace {

namespace fs = std::filesystem;

// A text shown on screen, as far as the test needs one.
class NoteText : public Component, public LocalizedTextTarget {
    PW_TYPE(NoteText)
public:
    // Filled in two ways: for "Note" straight from the scene file, for "Bubble" by
    // SetLocalizedText with the text of its term.
    std::string Text;
    static void Describe(TypeBuilder<NoteText>& t) { t.Field("Text", &NoteText::Text); }
    void SetLocalizedText(const std::string& text) override { Text = text; }
};
PW_COMPONENT(NoteText, Component)

std::string SceneText(const std::string& note) {
    // Four empty steps make step 2 a valid place with room on both sides. The note is pasted into
    // the JSON as it is, so it must hold no quote or backslash.
    return R"({"objects": [
      {"name": "Strip", "components": [{"type": "StepSequencer", "Steps": [{}, {}, {}, {}]}]},
      {"name": "Bubble", "components": [{"type": "NoteText"}, {"type": "LocalizedText", "Term": "Hello"}]},
      {"name": "Note", "components": [{"type": "NoteText", "Text": ")" +
           note + R"("}]}]})";
}

class ContentWatcherTest : public ::testing::Test {
protected:
    // Members are made in the order they are declared, so dir has to stay above t: Options reads
    // it to write the project before the world is built.
    ContentWatcherTest() : dir(test::MakeTempDir()), t(Options(dir)) {
        t.TheWorld.LoadProject();
        t.TheWorld.Scenes().LoadNow("S", LoadMode::Single);
        watcher = &t.TheWorld.Get<ContentWatcher>();
        Strip()->SetTargetStep(2);
        // Target and shown position are both set, so the strip rests at step 2 instead of still
        // moving towards it.
        Strip()->SetInterpolatedStep(2);
        t.Step();
    }
    // Writes the content files as well as filling in the options, because the world needs them on
    // disk when it loads. It is static since it runs before the fixture's world exists.
    static WorldOptions Options(const std::string& dir) {
        Write(dir + "/project.json", R"({"buildList": ["S"]})");
        Write(dir + "/terms/Game.csv", "Key,English\nHello,Hello there\n");
        Write(dir + "/scenes/S.json", SceneText("first note"));
        Write(dir + "/templates/Prop.json", R"({"type": "Template", "object": {"name": "Prop"}})");
        WorldOptions o = test::TestWorld::DefaultOptions();
        o.ContentDir = dir;
        return o;
    }
    // Writes the file with a time later than any it had, as an editor saving it would.
    static void Write(const std::string& file, const std::string& text) {
        fs::create_directories(fs::path(file).parent_path());
        const bool existed = fs::exists(file);
        // Has to be read before the write below, which changes the time itself.
        const fs::file_time_type before = existed ? fs::last_write_time(file) : fs::file_time_type();
        std::ofstream(file) << text;
        if (existed) {
            // Two writes in one test can fall within the same tick of the file clock, and a change
            // could then go unseen. Counting two seconds on from the old time makes the times
            // differ without any waiting.
            fs::last_write_time(file, before + std::chrono::seconds(2));
        }
    }
    // Looks the strip up anew at each call, because a scene reload replaces the objects and a
    // pointer kept from before would dangle.
    StepSequencer* Strip() { return t.TheWorld.FindObject("Strip")->Get<StepSequencer>(); }
    std::string TextOf(const char* object) { return t.TheWorld.FindObject(object)->Get<NoteText>()->Text; }

    std::string dir;
    test::TestWorld t;
    ContentWatcher* watcher = nullptr;
};

TEST_F(ContentWatcherTest, AChangedTermShowsItsNewTextInPlace) {
    ASSERT_EQ(TextOf("Bubble"), "Hello there");
    StepSequencer* before = Strip();
    // Nothing has changed since the world was loaded, so the files of the start must not count as
    // changes.
    EXPECT_TRUE(watcher->Poll().empty());
    Write(dir + "/terms/Game.csv", "Key,English\nHello,Hello again\n");
    EXPECT_EQ(watcher->Poll(), std::vector<std::string>{"terms/Game.csv"});
    EXPECT_EQ(TextOf("Bubble"), "Hello again");
    EXPECT_EQ(Strip(), before); // the scene was not reloaded
    EXPECT_EQ(Strip()->TargetStep, 2);
}

TEST_F(ContentWatcherTest, AChangedSceneComesBackAtTheSameStep) {
    Write(dir + "/scenes/S.json", SceneText("second note"));
    EXPECT_EQ(watcher->Poll(), std::vector<std::string>{"scenes/S.json"});
    // Poll notices the change, and the frames after it let the scene load and the strip get its
    // step back.
    t.Step(2);
    EXPECT_EQ(TextOf("Note"), "second note");
    EXPECT_EQ(TextOf("Bubble"), "Hello there");
    EXPECT_EQ(Strip()->TargetStep, 2);
    EXPECT_FLOAT_EQ(Strip()->DisplayedPosition(), 2.0f);
    // The old scene's strip must be gone, not left beside the new one.
    EXPECT_EQ(t.TheWorld.FindAll<StepSequencer>().size(), 1u);
    EXPECT_EQ(t.TheWorld.Scenes().Active()->Name(), "S");
    EXPECT_TRUE(t.Log.Has(LogLevel::Log, "hot reload: S reloaded (scenes/S.json) at step 2"));
}

TEST_F(ContentWatcherTest, AFileThatDoesNotReadIsReportedAndTheGameGoesOn) {
    // Cut off after 13 characters, which is why the error below points to column 14, the place
    // where the next value should begin.
    Write(dir + "/scenes/S.json", R"({"objects": [)");
    watcher->Poll();
    t.Step(2);
    EXPECT_TRUE(t.Log.Has(
        LogLevel::Error,
        "hot reload: scenes/S.json: not valid JSON: line 1, column 14: value - unexpected end of input; "
        "expected '[', '{', or a literal; the scene stays as it was"));
    // The old scene is kept until the new text has been read, so a half-written file costs the
    // player nothing.
    EXPECT_EQ(TextOf("Note"), "first note");
    EXPECT_EQ(Strip()->TargetStep, 2);
    // On screen too, until a change reads well.
    Object* band = t.TheWorld.FindObject("HotReloadError");
    ASSERT_NE(band, nullptr);
    ASSERT_NE(band->GetInChildren<RichText>(true), nullptr);
    EXPECT_NE(band->GetInChildren<RichText>(true)->GetText().find("scenes/S.json could not be read"),
              std::string::npos);
    Write(dir + "/scenes/S.json", SceneText("mended note"));
    watcher->Poll();
    t.Step(2);
    EXPECT_EQ(TextOf("Note"), "mended note");
    EXPECT_EQ(t.TheWorld.FindObject("HotReloadError"), nullptr);

    // A template is read again into the asset its holders share; a broken one keeps its data.
    std::shared_ptr<Template> prop = t.TheWorld.Assets().Load<Template>("templates/Prop.json");
    ASSERT_NE(prop, nullptr);
    Write(dir + "/templates/Prop.json", R"({"type": "Template", "object": {"name": "Vase"}})");
    watcher->Poll();
    // The test still holds the pointer it got before the change, so this shows that the asset was
    // filled anew in place and not exchanged for another.
    EXPECT_EQ(prop->Data["name"], "Vase");
    Write(dir + "/templates/Prop.json", R"({"type": "Template", "object": )");
    watcher->Poll();
    EXPECT_EQ(prop->Data["name"], "Vase");
    EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, "templates/Prop.json"));
}

TEST_F(ContentWatcherTest, AFileDeletedWhileTheGameRunsIsReportedOnceAndWhatWasReadStays) {
    std::shared_ptr<Template> prop = t.TheWorld.Assets().Load<Template>("templates/Prop.json");
    ASSERT_NE(prop, nullptr);
    // The scene goes first and the template second; in the second round the band has to name the
    // template.
    for (const char* file : {"scenes/S.json", "templates/Prop.json"}) {
        fs::remove(dir + "/" + file);
        // Cleared so that the counts below are about this file alone.
        t.Log.Clear();
        EXPECT_TRUE(watcher->Poll().empty()) << file;
        t.Step(2);
        EXPECT_TRUE(
            t.Log.Has(LogLevel::Warning, std::string("hot reload: ") + file +
                                             " was deleted; the game goes on with what it had read from it"))
            << file;
        EXPECT_EQ(t.Log.Count(LogLevel::Error), 0) << file;
        Object* band = t.TheWorld.FindObject("HotReloadError");
        ASSERT_NE(band, nullptr) << file;
        EXPECT_NE(band->GetInChildren<RichText>(true)->GetText().find(std::string(file) + " was deleted"),
                  std::string::npos)
            << band->GetInChildren<RichText>(true)->GetText();
        // Said once: the next look finds nothing new.
        t.Log.Clear();
        // The file is still missing, but that is no longer news; a warning at each look would
        // flood the log.
        watcher->Poll();
        EXPECT_EQ(t.Log.Count(LogLevel::Warning), 0) << file;
    }
    EXPECT_EQ(TextOf("Note"), "first note");
    EXPECT_EQ(Strip()->TargetStep, 2);
    EXPECT_EQ(prop->Data["name"], "Prop");

    // Put back, the scene is read again and the band goes.
    Write(dir + "/scenes/S.json", SceneText("restored note"));
    EXPECT_EQ(watcher->Poll(), std::vector<std::string>{"scenes/S.json"});
    t.Step(2);
    EXPECT_EQ(TextOf("Note"), "restored note");
    // The template is still deleted at this point: one scene that reads well is enough to take the
    // band away.
    EXPECT_EQ(t.TheWorld.FindObject("HotReloadError"), nullptr);
}

} // namespace
} // namespace pw
