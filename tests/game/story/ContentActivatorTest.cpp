/*
 * Checks how numbered groups of objects are shown and hidden by calls made by name, including an
 * empty slot in a group and a group number past the end.
 */
#include "StoryWorld.h"

#include "game/story/ContentActivator.h"
#include "platform/core/DesignerEvent.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

// Starting up hides groups 1 and 2 but does not switch group 0 on, so A1 keeps its inactive state
// from the scene. Later calls touch just the group they name: showing group 2 leaves A0 active.
// The null entry in group 2 is skipped without an error.
TEST(ContentActivator, ShowsOnlyTheFirstGroupThenTheGroupsItIsAskedFor) {
    test::StoryWorld s;
    s.Load(R"([{"name": "Groups", "components": [{"type": "ContentActivator", "ContentList": [
        {"Content": ["#a0", "#a1"]}, {"Content": ["#b0"]}, {"Content": ["#c0", "#c1", null]}]}]},
      {"name": "A0", "id": "a0"}, {"name": "A1", "id": "a1", "active": false}, {"name": "B0", "id": "b0"},
      {"name": "C0", "id": "c0"}, {"name": "C1", "id": "c1"}])");
    auto active = [&](const char* name) { return s.W().FindObject(name, true)->ActiveSelf(); };
    s.t.Step();
    EXPECT_TRUE(active("A0"));
    EXPECT_FALSE(active("A1")); // group 0 is left as it was
    EXPECT_FALSE(active("B0"));
    EXPECT_FALSE(active("C0"));
    EXPECT_FALSE(active("C1"));

    Object* groups = s.W().FindObject("Groups");
    EXPECT_TRUE(InvokeOperation(groups, "ContentActivator", "ActicvateContent", {2}, "test"));
    EXPECT_TRUE(active("C0"));
    EXPECT_TRUE(active("C1"));
    EXPECT_TRUE(active("A0"));
    EXPECT_TRUE(InvokeOperation(groups, "ContentActivator", "DeactivateContent", {0}, "test"));
    EXPECT_FALSE(active("A0"));
    EXPECT_EQ(s.t.Log.Count(LogLevel::Error), 0);

    // Three groups are numbered 0 to 2, so 3 is the first number out of range; it is reported in
    // the log.
    groups->Get<ContentActivator>()->ActicvateContent(3);
    EXPECT_TRUE(s.t.Log.Has(LogLevel::Error,
                            "ContentActivator on Groups: ActicvateContent: no group 3 (ContentList has 3)"));
}

} // namespace
} // namespace pw::game
