#pragma once

#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/ObjectReader.h"
#include "platform/fsm/StateMachine.h"
#include "support/TestWorld.h"

#include <string>
#include <utility>
#include <vector>

namespace pw::game::test {

using Notices = std::vector<std::pair<int, int>>;

// A test world with a step sequencer of `steps` steps that frame no panel, so panel cameras
// keep the flags a test gives them. Every step-changed notice is recorded.
struct StoryWorld {
    explicit StoryWorld(int steps = 10) {
        sequencer = t.Make("Sequencer")->Add<StepSequencer>();
        sequencer->Steps.resize(static_cast<std::size_t>(steps));
        sequencer->StepChanged.Subscribe([this](int o, int n) { notices.emplace_back(o, n); });
    }

    World& W() { return t.TheWorld; }

    // Puts the story at step (target and displayed position) without a notice.
    void PlaceAt(int step) {
        sequencer->TargetStep = step;
        sequencer->SetInterpolatedStep(step);
        notices.clear();
    }

    // Reads scene objects from JSON into the main scene (hooks run as for a loaded scene).
    void Load(const std::string& json) {
        ObjectReader reader(t.TheWorld, "Story.json");
        reader.ReadObjects(Value::parse(json), t.MainScene, nullptr);
        reader.Finish();
    }

    pw::test::TestWorld t;
    StepSequencer* sequencer = nullptr;
    Notices notices;
};

} // namespace pw::game::test
