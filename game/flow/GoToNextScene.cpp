#include "game/flow/GoToNextScene.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/loc/Localization.h"
#include "platform/tween/Tweens.h"

namespace pw::game {

PW_COMPONENT(GoToNextScene, Component)

void GoToNextScene::Describe(TypeBuilder<GoToNextScene>& t) {
    t.LeadsToNextScene()
        .Field("delay", &GoToNextScene::delay)
        .Field("LoadFillImage", &GoToNextScene::LoadFillImage);
}

// The boot screen comes before any settings manager: a returning player's stored language is
// put in force here, so its own texts already speak it.
void GoToNextScene::OnCreate() {
    World& world = GetWorld();
    if (world.Settings().HasKey("Language")) {
        std::string language = world.Settings().GetString("Language");
        auto& loc = world.Get<Localization>();
        if (loc.HasLanguage(language)) {
            loc.SetCurrentLanguage(language);
        }
    }
}

void GoToNextScene::OnFirstFrame() {
    StartRoutine(FillAndLoad());
}

Routine GoToNextScene::FillAndLoad() {
    World& world = GetWorld();
    if (LoadFillImage) {
        Ref<Image> image = LoadFillImage;
        world.Get<Tweens>()
            .To<float>(
                image.Get(), [image] { return image ? image->FillAmount : 0.0f; },
                [image](float amount) {
                    if (image) {
                        image->SetFillAmount(amount);
                    }
                },
                WaitingFill, delay)
            .SetEase(Ease::OutQuart);
    } else {
        Log::Warning("GoToNextScene on " + GetObject().Path() + ": LoadFillImage is not set");
    }
    co_await WaitSeconds(delay);
    Scene* active = world.Scenes().Active();
    int position = active != nullptr ? active->BuildIndex() : -1;
    // A stored language means the language choice (one ahead) was made on an earlier run.
    int ahead = world.Settings().HasKey("Language") ? 3 : 1;
    if (position < 0) {
        Log::Error("GoToNextScene: the active scene is not in the build list; nothing to load");
    } else {
        // A position beyond the build list is reported by the scene manager and loads nothing.
        world.Scenes().Load(position + ahead, LoadMode::Single);
    }
    if (LoadFillImage) {
        world.Get<Tweens>().Kill(LoadFillImage.Get());
        LoadFillImage->SetFillAmount(1.0f);
    }
}

} // namespace pw::game
