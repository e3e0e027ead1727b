// A scene's sounds made ahead, off the game thread, before the scene comes.
#include "platform/core/ScenePreparation.h"
#include "platform/sound/GeneratedClip.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pw {
namespace {

std::string Recipe(int frequency) {
    return R"({"type": "GeneratedClip", "Parts": [{"Kind": "Tone", "Duration": 0.2, "Frequency": )" +
           std::to_string(frequency) + "}]}";
}

// A scene naming a sound itself and another through a template, a scene it brings in naming a
// third, and a sound the running game has loaded already.
std::string Content() {
    std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "/project.json", R"({"buildList": ["Boot", "Next", "Music", "Later"]})");
    test::WriteFile(dir + "/sounds/own.json", Recipe(300));
    test::WriteFile(dir + "/sounds/templated.json", Recipe(400));
    test::WriteFile(dir + "/sounds/music.json", Recipe(500));
    test::WriteFile(dir + "/sounds/later.json", Recipe(600));
    test::WriteFile(dir + "/sounds/running.json", Recipe(700));
    test::WriteFile(dir + "/templates/Voice.json",
                    R"({"type": "Template", "object": {"name": "Voice", "components": [)"
                    R"({"type": "AudioSource", "Clip": "sounds/templated.json"}]}})");
    test::WriteFile(
        dir + "/scenes/Next.json",
        R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "Clip": "sounds/own.json"},)"
        R"({"type": "AudioSource", "Clip": "sounds/running.json"}]},)"
        R"({"name": "B", "note": "not a file.json", "voice": "templates/Voice.json", "next": "Later"}]})");
    test::WriteFile(
        dir + "/scenes/Music.json",
        R"({"objects": [{"name": "M", "components": [{"type": "AudioSource", "Clip": "sounds/music.json"}]}]})");
    test::WriteFile(
        dir + "/scenes/Later.json",
        R"({"objects": [{"name": "L", "components": [{"type": "AudioSource", "Clip": "sounds/later.json"}]}]})");
    return dir;
}

TEST(ScenePreparation, MakesTheSoundsOfTheSceneAndItsTemplatesBeforeTheSceneComes) {
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.ContentDir = Content();
    test::TestWorld t(options);
    World& world = t.TheWorld;
    world.LoadProject();
    auto running = world.Assets().Load<GeneratedClip>("sounds/running.json");
    ASSERT_NE(running, nullptr);

    int before = GeneratedClip::SynthesisedCount();
    ScenePreparation next(world, "Next");
    ScenePreparation music(world, "Music");
    next.Wait();
    music.Wait();
    EXPECT_TRUE(next.Done());
    EXPECT_EQ(next.Paths(),
              (std::vector<std::string>{"sounds/own.json", "templates/Voice.json", "sounds/templated.json"}));
    EXPECT_EQ(music.Paths(), std::vector<std::string>{"sounds/music.json"});
    EXPECT_EQ(GeneratedClip::SynthesisedCount() - before, 3);
    // What the running game holds is left to it; a scene named in the data is not the scene's.
    EXPECT_FALSE(running->WasSynthesised());
    EXPECT_FALSE(world.Assets().Has("sounds/later.json"));
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 0);

    // The scene uses the very clips made: nothing more is made when it plays them.
    auto own = world.Assets().Load<GeneratedClip>("sounds/own.json");
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->WasSynthesised());
    int made = GeneratedClip::SynthesisedCount();
    EXPECT_NE(own->Data(), nullptr);
    EXPECT_EQ(GeneratedClip::SynthesisedCount(), made);
}

TEST(ScenePreparation, IsHeldUntilItsSceneIsLoaded) {
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.ContentDir = Content();
    test::TestWorld t(options);
    World& world = t.TheWorld;
    world.LoadProject();
    auto preparation = std::make_unique<ScenePreparation>(world, "Music");
    preparation->Wait();
    std::weak_ptr<Asset> made = world.Assets().Load<GeneratedClip>("sounds/music.json");
    ScenePreparation::KeepUntilLoaded(world, std::move(preparation));
    // Another scene's load forgets what nothing holds: the kept preparation still holds it.
    world.Scenes().LoadNow("Later", LoadMode::Single);
    t.Step(3);
    EXPECT_FALSE(made.expired());
    world.Scenes().LoadNow("Music", LoadMode::Single);
    t.Step(2);
    world.Scenes().LoadNow("Later", LoadMode::Single);
    t.Step(2);
    world.Assets().ForgetUnused();
    EXPECT_TRUE(made.expired()) << "let go once its scene had come";
}

} // namespace
} // namespace pw
