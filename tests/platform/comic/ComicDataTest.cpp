/*
 * Loads a three-step strip from scene JSON and checks that the sequencer comes up on its target
 * step with the matching camera enabled. The strip names panels that appear later in the array, so
 * its references depend on objects read after it. No frame is stepped: position and cameras must
 * already be right once the reader has finished.
 */
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/ObjectReader.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

class DataCamera : public Component {
    PW_TYPE(DataCamera)
};
PW_COMPONENT(DataCamera, Component)

TEST(ComicData, AStripReadFromSceneDataFramesItsPanels) {
    test::TestWorld t;
    Value data = Value::parse(R"([
      {"name": "Strip", "components": [{"type": "StepSequencer", "TargetStep": 1, "GestureRate": 8,
         "Steps": [{"Panel": "#p0"}, {"Panel": "#p1"}, {"Panel": "#p1"}]}]},
      {"name": "Panel0", "id": "p0", "components": [{"type": "DataCamera"},
         {"type": "Panel", "Camera": {"object": "#p0", "type": "DataCamera"}}]},
      {"name": "Panel1", "id": "p1", "position": [10, 0, 0], "components": [{"type": "DataCamera"},
         {"type": "Panel", "Camera": {"object": "#p1", "type": "DataCamera"}}]}])");
    ObjectReader reader(t.TheWorld, "scenes/Strip.json");
    reader.ReadObjects(data, t.MainScene, nullptr);
    reader.Finish();
    ASSERT_EQ(reader.ErrorCount(), 0);
    auto* sequencer = StepSequencer::Find();
    ASSERT_NE(sequencer, nullptr);
    EXPECT_EQ(sequencer->StepCount(), 3);
    EXPECT_EQ(sequencer->GestureRate, 8.0f);
    EXPECT_EQ(sequencer->DisplayedPosition(), 1.0f) << "a scene starts at its target step";
    // Step 1 frames p1, so panel 0's camera must be off. Steps 1 and 2 share that panel.
    EXPECT_FALSE(t.TheWorld.FindObject("Panel0")->Get<DataCamera>()->IsEnabled());
    EXPECT_TRUE(t.TheWorld.FindObject("Panel1")->Get<DataCamera>()->IsEnabled());
}

} // namespace
} // namespace pw
