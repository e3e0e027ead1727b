#pragma once

#include "game/flow/GameManager.h"
#include "support/TestWorld.h"

#include "platform/uikit/GameEvents.h"

#include <functional>
#include <string>
#include <vector>

namespace pw::game::test {

// A content folder with a build list, six small scenes and the flow's data assets:
//   build list Boot, MainMenu, S0, S1, S2, S3, Language, Gone (no file)
//   catalogue  S0, S1, S2, S3 (main menu MainMenu); Broken.json also lists Gone
//   chapters   S0 (sub-chapter S2), S3: progress S0 = 0, S2 = 1, S3 = 2; S1 is in no chapter
// Each scene holds one root object named after it plus "Root".
class FlowWorld {
public:
    explicit FlowWorld(WorldOptions options = pw::test::TestWorld::DefaultOptions());

    World& W() { return t.TheWorld; }
    GameEvents& Events() { return t.TheWorld.Get<GameEvents>(); }
    std::string ActiveScene() {
        return W().Scenes().Active() != nullptr ? W().Scenes().Active()->Name() : "";
    }
    bool IsLoaded(const std::string& scene) { return W().Scenes().Find(scene) != nullptr; }
    // An object in the active scene.
    Object* Make(const std::string& name) { return W().CreateObject(name); }
    void LoadNow(const std::string& scene) { W().Scenes().LoadNow(scene, LoadMode::Single); }
    bool Sent(const std::string& name) const;
    // Steps until the condition holds; false after maxFrames.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 600);

    // A manager in the active scene with the catalogue, the given settings asset (empty: none)
    // and the progress store template. Its fields are set before it is created.
    GameManager* MakeManager(const std::string& settings = "assets/New.json",
                             const std::function<void(GameManager&)>& extra = {});

    pw::test::TestWorld t;
    // Every game event sent, in order.
    std::vector<std::string> Received;

private:
    int _listener = 0;
};

} // namespace pw::game::test
