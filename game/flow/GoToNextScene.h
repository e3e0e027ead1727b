#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace pw::game {

// The boot screen's progress bar: fills over `delay` seconds, then loads the scene one build
// position ahead on a first run (the language choice) or three ahead once a language is stored.
class GoToNextScene : public Component {
    PW_TYPE(GoToNextScene)
public:
    // Seconds the bar takes before the next scene loads, default 0.
    float delay = 0.0f;
    // The bar: a filled image.
    Ref<Image> LoadFillImage;

    // Fill reached while waiting; the bar shows full once the load is asked for.
    static constexpr float WaitingFill = 0.95f;

    static void Describe(TypeBuilder<GoToNextScene>& t);

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    Routine FillAndLoad();
};

} // namespace pw::game
