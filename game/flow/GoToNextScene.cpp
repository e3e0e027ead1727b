#include "game/flow/GoToNextScene.h"

#include "platform/core/Log.h"
#include "platform/core/ScenePreparation.h"
#include "platform/core/World.h"
#include "platform/loc/Localization.h"
#include "platform/tween/Tweens.h"

namespace pw::game {

PW_COMPONENT(GoToNextScene, Component)

void GoToNextScene::Describe(TypeBuilder<GoToNextScene>& t) {
    t.LeadsToNextScene()
        .Field("delay", &GoToNextScene::delay)
        .Field("LoadFillImage", &GoToNextScene::LoadFillImage)
        .Field("PrepareWith", &GoToNextScene::PrepareWith);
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
    World& world = GetWorld();
    std::string next = world.Scenes().NameAt(NextPosition());
    if (!next.empty()) {
        _preparations.push_back(std::make_unique<ScenePreparation>(world, next));
        for (const SceneField& scene : PrepareWith) {
            if (world.Scenes().BuildIndexOf(scene.SceneName()) >= 0) {
                _preparations.push_back(std::make_unique<ScenePreparation>(world, scene.SceneName()));
            }
        }
    }
    StartRoutine(FillAndLoad());
}

void GoToNextScene::OnDestroy() {
    // Gone by the load it asked for: what was made ready waits for the scenes that use it. Gone
    // otherwise (the game quit at the boot screen): it is let go.
    if (_loadRequested) {
        for (std::unique_ptr<ScenePreparation>& preparation : _preparations) {
            ScenePreparation::KeepUntilLoaded(GetWorld(), std::move(preparation));
        }
    }
    _preparations.clear();
}

int GoToNextScene::NextPosition() const {
    World& world = GetWorld();
    Scene* active = world.Scenes().Active();
    int position = active != nullptr ? active->BuildIndex() : -1;
    // A stored language means the language choice (one ahead) was made on an earlier run.
    int ahead = world.Settings().HasKey("Language") ? 3 : 1;
    return position < 0 ? -1 : position + ahead;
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
    // Made ready in far less than the bar's time as a rule; where not, the bar waits full rather
    // than the scene stuttering, and a replay loads at the same frame whatever the threads did.
    for (const std::unique_ptr<ScenePreparation>& preparation : _preparations) {
        preparation->Wait();
    }
    int position = NextPosition();
    if (position < 0) {
        Log::Error("GoToNextScene: the active scene is not in the build list; nothing to load");
    } else {
        // A position beyond the build list is reported by the scene manager and loads nothing.
        // The assets made ready stay held until the scene has them (the load is in the next
        // load moment, which destroys this boot screen).
        world.Scenes().Load(position, LoadMode::Single);
        _loadRequested = true;
    }
    if (LoadFillImage) {
        world.Get<Tweens>().Kill(LoadFillImage.Get());
        LoadFillImage->SetFillAmount(1.0f);
    }
}

} // namespace pw::game
