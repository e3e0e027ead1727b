// The throw as the player makes it: a scene from data, a scripted drag, the story moving on.
#include "PointerWorld.h"

#include "game/pointer/DropZone.h"
#include "game/pointer/RagdollDragger.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/ObjectReader.h"
#include "platform/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pw::game {
namespace {

TEST(RagdollThrowScene, ThrowingTheRagdollIntoTheDropZoneMovesTheStoryOn) {
    test::PointerWorld p;
    std::string text =
        pw::test::ReadFile(std::string(PW_SOURCE_DIR) + "/tests/game/pointer/RagdollThrow.json");
    ObjectReader reader(p.W(), "RagdollThrow.json");
    reader.ReadObjects(Value::parse(text)["objects"], p.t.MainScene, nullptr);
    reader.Finish();
    ASSERT_EQ(reader.ErrorCount(), 0);
    p.t.StepSeconds(1.0); // the ragdoll settles on the ground

    auto* dragger = p.W().FindFirst<RagdollDragger>();
    auto* zone = p.W().FindFirst<DropZone>();
    auto* story = p.W().FindFirst<StepSequencer>();
    Object* torso = p.W().FindObject("Torso");
    ASSERT_NE(dragger, nullptr);
    ASSERT_NE(zone, nullptr);
    Vec3 at = torso->Position();

    // Grab the torso, swing it up and to the right and let go mid-swing.
    Vec2 from = test::PointerWorld::Px(Vec2(at.x, at.y));
    Vec2 to = test::PointerWorld::Px(Vec2(at.x + 5.0f, at.y + 3.0f));
    char script[256];
    std::snprintf(script, sizeof script, "%.4f drag %.1f %.1f %.1f %.1f 0.3\n", p.t.Now(), from.x, from.y,
                  to.x, to.y);
    ASSERT_TRUE(p.input->LoadScriptText(script, "throw.txt"));
    p.t.Step();
    EXPECT_TRUE(dragger->IsDragging);
    for (int i = 0; i < 180 && !zone->IsHit(); ++i) {
        p.t.Step();
    }
    ASSERT_TRUE(zone->IsHit());
    EXPECT_FALSE(dragger->IsDragging);
    EXPECT_EQ(story->TargetStep, 1);
    p.t.StepSeconds(0.5);
    // The body flies on in the next panel.
    EXPECT_GT(torso->Position().x, 20.0f);
    EXPECT_GT(torso->Get<Rigidbody2D>()->Velocity().x, 1.0f);
}

// The scene stands for a chapter of the demo, so it tags its objects only with the demo's tags.
TEST(RagdollThrowScene, TagsItsObjectsOnlyWithTheDemosTags) {
    Value project = Value::parse(pw::test::ReadFile(std::string(PW_SOURCE_DIR) + "/content/project.json"));
    std::set<std::string> tags;
    for (const Value& tag : project["tags"]) {
        tags.insert(tag.get<std::string>());
    }
    ASSERT_FALSE(tags.empty());
    Value scene = Value::parse(
        pw::test::ReadFile(std::string(PW_SOURCE_DIR) + "/tests/game/pointer/RagdollThrow.json"));
    std::vector<const Value*> open;
    for (const Value& object : scene["objects"]) {
        open.push_back(&object);
    }
    int seen = 0;
    while (!open.empty()) {
        const Value& object = *open.back();
        open.pop_back();
        ++seen;
        if (object.contains("tag")) {
            EXPECT_TRUE(tags.contains(object["tag"].get<std::string>()))
                << object.value("name", "") << " is tagged " << object["tag"];
        }
        if (object.contains("children")) {
            for (const Value& child : object["children"]) {
                open.push_back(&child);
            }
        }
    }
    EXPECT_GT(seen, 4);
}

} // namespace
} // namespace pw::game
