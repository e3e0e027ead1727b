#pragma once

#include "game/flow/SceneField.h"
#include "platform/core/Component.h"
#include "platform/core/ScenePreparation.h"
#include "platform/ui/Image.h"

#include <memory>
#include <vector>

namespace pw::game {

// The boot screen's progress bar: fills over `delay` seconds, then loads the scene one build
// position ahead on a first run (the language choice) or three ahead once a language is stored.
// While the bar fills, what that scene needs is made ready (ScenePreparation), so that its first
// frames make no sound and draw no picture; the load waits for it when the bar is done first.
class GoToNextScene : public Component {
    PW_TYPE(GoToNextScene)
public:
    // Seconds the bar takes before the next scene loads, default 0.
    float delay = 0.0f;
    // The bar: a filled image.
    Ref<Image> LoadFillImage;
    // Scenes the next one brings in beside itself (the menu's music), made ready with it;
    // default none.
    std::vector<SceneField> PrepareWith;

    // Fill reached while waiting; the bar shows full once the load is asked for.
    static constexpr float WaitingFill = 0.95f;

    static void Describe(TypeBuilder<GoToNextScene>& t);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    // The build position loaded once the bar is full; -1 when the active scene is not listed.
    int NextPosition() const;
    // What is made ready for the next scene, from the first frame to the end of the boot
    // screen (nullptr before).
    const ScenePreparation* Preparation() const {
        return _preparations.empty() ? nullptr : _preparations.front().get();
    }

private:
    Routine FillAndLoad();

    std::vector<std::unique_ptr<ScenePreparation>> _preparations;
    bool _loadRequested = false;
};

} // namespace pw::game
