#pragma once

#include "game/minigames/runner/LevelManager.h"
#include "platform/core/Asset.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/toolkit/PlayableCharacter.h"
#include "platform/toolkit/RunHud.h"
#include "platform/toolkit/RunManager.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>

namespace pw::game::test {

inline constexpr float Frame = 1.0f / 60.0f;

// A runner level built in code: the run manager, a HUD with a countdown text, a start point at
// the origin and one character on a floating body. The level is made inactive so a test sets its
// fields first; Start activates it and runs its first frame.
struct RunnerWorld {
    RunnerWorld() {
        W().Project().Layers = {"Normal", "Effects", "PointerSkip", "",          "", "Screen",
                                "",       "",        "Ground",      "OceanFloor"};
        run = t.Make("Run")->Add<toolkit::RunManager>();
        Object* hudObject = t.Make("Hud");
        hud = hudObject->Add<toolkit::RunHud>();
        Object* countdown = t.Make("Countdown", hudObject);
        countdownText = countdown->Add<Text>();
        hud->Countdown = Ref<Object>(countdown);
        hud->CountdownText = Ref<TextBase>(countdownText);
        Object* start = t.Make("Start");
        Object* player = t.Make("Player");
        player->SetPosition(Vec3(-3.0f, 2.0f, 0.0f));
        player->Add<Rigidbody2D>()->GravityScale = 0.0f;
        character = player->Add<toolkit::PlayableCharacter>();
        levelObject = t.Make("Level");
        levelObject->SetActive(false);
        level = levelObject->Add<LevelManager>();
        level->StartingPosition = Ref<Object>(start);
        level->PlayableCharacters = {Ref<toolkit::PlayableCharacter>(character)};
        level->IntroFadeDuration = 0.0f;
    }

    World& W() { return t.TheWorld; }
    void Start() {
        levelObject->SetActive(true);
        t.Step();
    }

    AssetRef<Template> MakeTemplate(const std::string& path, const std::string& json) {
        auto templ = std::make_shared<Template>();
        templ->Data = Value::parse(json);
        W().Assets().Add(path, templ);
        return AssetRef<Template>(W().Assets().Load<Template>(path));
    }

    pw::test::TestWorld t;
    toolkit::RunManager* run = nullptr;
    toolkit::RunHud* hud = nullptr;
    Text* countdownText = nullptr;
    toolkit::PlayableCharacter* character = nullptr;
    Object* levelObject = nullptr;
    LevelManager* level = nullptr;
};

} // namespace pw::game::test
