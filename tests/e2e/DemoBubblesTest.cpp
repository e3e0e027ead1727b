// The demo's bubbles belong to their panels: they slide away with them during a pan.
#include "e2e/DemoScene.h"

#include "game/dialogue/DialogueBehaviour.h"
#include "game/story/PanelFollower.h"

#include <gtest/gtest.h>

namespace pw::e2e {
namespace {

TEST(DemoBubbles, EveryBubbleFollowsAPanel) {
    for (const char* chapter : {"Chapter1", "Chapter2", "Chapter2b"}) {
        SCOPED_TRACE(chapter);
        DemoScene demo(chapter);
        auto bubbles = demo.W().FindAll<game::DialogueBehaviour>(true);
        ASSERT_FALSE(bubbles.empty());
        for (game::DialogueBehaviour* bubble : bubbles) {
            auto* follower = bubble->GetObject().GetInParents<game::PanelFollower>(true);
            EXPECT_TRUE(follower != nullptr && follower->Panel) << bubble->GetObject().Path();
        }
    }
}

} // namespace
} // namespace pw::e2e
