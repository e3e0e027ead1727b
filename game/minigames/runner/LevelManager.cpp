/*
 * Runs a level from placing the characters to game over. The first frame places them, sets up the
 * run manager and HUD, and ends in PrepareStart, which reaches LevelStart directly or through the
 * countdown routine. Every frame advances distance and speed, during the countdown too.
 * KillCharacter takes a character out of play, and once none is left AllCharactersAreDead costs a
 * life; LifeLostAction and ResetLevel place the characters again and return to PrepareStart. Run
 * manager and HUD are optional: their steps are skipped when there is no instance.
 */
#include "game/minigames/runner/LevelManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/CharacterSelection.h"
#include "platform/toolkit/LoadingSceneLoader.h"
#include "platform/toolkit/RunHud.h"
#include "platform/toolkit/RunManager.h"
#include "platform/toolkit/ToolkitEvents.h"

#include <algorithm>

namespace pw::game {

PW_COMPONENT(LevelManager, Component)

using toolkit::RunHud;
using toolkit::RunManager;
using toolkit::RunStatus;
using toolkit::ToolkitEvents;

void LevelManager::Describe(TypeBuilder<LevelManager>& t) {
    t.Field("StartingPosition", &LevelManager::StartingPosition)
        .Field("PlayableCharacters", &LevelManager::PlayableCharacters)
        .Field("DistanceBetweenCharacters", &LevelManager::DistanceBetweenCharacters)
        .Field("PointsPerSecond", &LevelManager::PointsPerSecond)
        .Field("InstructionsText", &LevelManager::InstructionsText)
        .Field("RecycleBounds", &LevelManager::RecycleBounds)
        .Field("DeathBounds", &LevelManager::DeathBounds)
        .Field("InitialSpeed", &LevelManager::InitialSpeed)
        .Field("MaximumSpeed", &LevelManager::MaximumSpeed)
        .Field("SpeedAcceleration", &LevelManager::SpeedAcceleration)
        .Field("IntroFadeDuration", &LevelManager::IntroFadeDuration)
        .Field("OutroFadeDuration", &LevelManager::OutroFadeDuration)
        .Field("StartCountdown", &LevelManager::StartCountdown)
        .Field("StartText", &LevelManager::StartText)
        .Field("ControlScheme", &LevelManager::ControlScheme)
        .Field("LifeLostExplosion", &LevelManager::LifeLostExplosion);
    t.Method("SetSpeed", &LevelManager::SetSpeed)
        .Method("ChangeSpeed", &LevelManager::ChangeSpeed)
        .Method("AddSpeed", &LevelManager::AddSpeed)
        .Method("TemporarilyMultiplySpeed", &LevelManager::TemporarilyMultiplySpeed)
        .Method("GotoLevel", &LevelManager::GotoLevel)
        .Method("GameOverAction", &LevelManager::GameOverAction)
        .Method("LifeLostAction", &LevelManager::LifeLostAction)
        .Method("ResetLevel", &LevelManager::ResetLevel);
}

void LevelManager::OnCreate() {
    // Only the instance that wins the claim becomes the toolkit's current level; one that is
    // refused is never registered.
    if (ClaimInstance(*this)) {
        RunLevel::Register(*this, *this);
    }
}

void LevelManager::OnDestroy() {
    ReleaseInstance(*this);
    RunLevel::Unregister(*this);
}

// Rebuilds the shared _characters list on each call, leaving out references that have gone empty.
// The returned reference shows the new contents after the next call, so don't keep it or call this
// again while iterating over it.
const std::vector<toolkit::PlayableCharacter*>& LevelManager::Characters() const {
    _characters.clear();
    for (const Ref<toolkit::PlayableCharacter>& c : CurrentPlayableCharacters) {
        if (toolkit::PlayableCharacter* character = c.Get()) {
            _characters.push_back(character);
        }
    }
    return _characters;
}

void LevelManager::OnFirstFrame() {
    // Read before InstantiateCharacters moves the first character to the start; afterwards its
    // placed position in the scene would be lost.
    if (!PlayableCharacters.empty() && PlayableCharacters[0]) {
        _initialPosition = PlayableCharacters[0]->GetObject().Position();
    }
    _speed = InitialSpeed;
    _distanceTraveled = 0.0f;
    InstantiateCharacters();
    ManageControlScheme();
    if (RunManager* run = RunManager::Instance()) {
        _savedPoints = run->Points();
        run->SetStatus(RunStatus::BeforeGameStart);
        run->SetPointsPerSecond(PointsPerSecond);
    } else {
        Log::Warning("LevelManager on '" + GetObject().Path() +
                     "': no RunManager in the scene; the run status and points are not kept");
    }
    if (RunHud* hud = RunHud::Instance()) {
        Scene* scene = GetWorld().Scenes().Active();
        hud->SetLevelName(scene != nullptr ? scene->Name() : std::string());
        hud->FaderOn(false, IntroFadeDuration);
    } else {
        Log::Warning("LevelManager on '" + GetObject().Path() +
                     "': no RunHud in the scene; the level name, fades, countdown and overlays are skipped");
    }
    // Has to come last: with no countdown it calls LevelStart at once, and the BeforeGameStart
    // status set above would otherwise overwrite GameInProgress.
    PrepareStart();
}

// Fills CurrentPlayableCharacters in one of two ways: a character chosen in CharacterSelection is
// cloned, otherwise the scene's own PlayableCharacters are reused. It runs again after a lost
// life, so the list is cleared first.
void LevelManager::InstantiateCharacters() {
    CurrentPlayableCharacters.clear();
    auto& selection = GetWorld().Get<toolkit::CharacterSelection>();
    if (selection.Chosen()) {
        // Without a StartingPosition the clone goes to the world origin, unrotated.
        Vec3 at = StartingPosition ? StartingPosition->Position() : Vec3(0.0f);
        Quat rot = StartingPosition ? StartingPosition->Rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
        Object* clone = GetWorld().Clone(*selection.Chosen(), at, rot);
        auto* character = clone != nullptr ? clone->Get<toolkit::PlayableCharacter>() : nullptr;
        if (character == nullptr) {
            Log::Error("LevelManager on '" + GetObject().Path() +
                       "': the chosen character has no PlayableCharacter component");
        } else {
            clone->SetName(selection.ChosenName());
            character->SetInitialPosition(clone->Position());
            CurrentPlayableCharacters.emplace_back(character);
        }
    } else {
        if (PlayableCharacters.empty()) {
            Log::Error("LevelManager on '" + GetObject().Path() +
                       "': PlayableCharacters is empty; no character is placed");
            // Leaves before the event below, so listeners hear nothing when there is no character
            // to place.
            return;
        }
        if (!StartingPosition) {
            Log::Error("LevelManager on '" + GetObject().Path() +
                       "': StartingPosition is not set; the characters start where they stand");
        }
        for (std::size_t i = 0; i < PlayableCharacters.size(); ++i) {
            toolkit::PlayableCharacter* character = PlayableCharacters[i].Get();
            if (character == nullptr) {
                Log::Error("LevelManager on '" + GetObject().Path() + "': PlayableCharacters[" +
                           std::to_string(i) + "] is missing");
                continue;
            }
            // Each listed character gets the same initial position, that of the first one in the
            // scene, not its own spaced-out place.
            character->SetInitialPosition(_initialPosition);
            Object& object = character->GetObject();
            // A character that died comes back with the new start.
            object.SetActive(true);
            if (StartingPosition) {
                // The offset uses the list index: with a spacing of 1 and the start at x 0, three
                // characters stand at 0, 1 and 2. A missing second entry leaves its place empty,
                // and the third still stands at 2.
                object.SetPosition(StartingPosition->Position() +
                                   Vec3(DistanceBetweenCharacters * static_cast<float>(i), 0.0f, 0.0f));
            }
            CurrentPlayableCharacters.emplace_back(character);
        }
    }
    ToolkitEvents::Trigger(GetWorld(), "PlayableCharactersInstantiated");
}

void LevelManager::ManageControlScheme() {
    // SingleButton, and any value not matched below, uses the main action button. Only the chosen
    // overlay is switched on; the others are left as they are.
    const char* path = "Canvas/MainActionButton";
    if (ControlScheme == Controls::LeftRight) {
        path = "Canvas/LeftRight";
    } else if (ControlScheme == Controls::Swipe) {
        path = "Canvas/SwipeZone";
    }
    if (RunHud* hud = RunHud::Instance()) {
        if (Object* overlay = hud->FindChild(path)) {
            overlay->SetActive(true);
        }
    }
}

void LevelManager::PrepareStart() {
    if (StartCountdown <= 0) {
        LevelStart();
        return;
    }
    if (RunManager* run = RunManager::Instance()) {
        // Needed again here because LifeLostAction and ResetLevel also lead to this point, when
        // the status may still be LifeLost.
        run->SetStatus(RunStatus::BeforeGameStart);
    }
    StartRoutine(PrepareStartCountdown());
}

// A StartCountdown of 3 shows 3, 2 and 1 for a second each, then StartText for another second if
// there is one, so the level starts after 3 or 4 seconds.
Routine LevelManager::PrepareStartCountdown() {
    int counter = StartCountdown;
    RunHud* hud = RunHud::Instance();
    if (hud != nullptr) {
        hud->SetCountdownActive(true);
        if (!hud->HasCountdownText() && !_warnedCountdownText) {
            _warnedCountdownText = true;
            Log::Warning("LevelManager on '" + GetObject().Path() +
                         "': the RunHud has no CountdownText; the countdown numbers are not shown");
        }
    }
    while (counter > 0) {
        // The HUD is looked up anew after each wait, since it may have gone in the meantime.
        if (RunHud* h = RunHud::Instance(); h != nullptr && h->HasCountdownText()) {
            h->SetCountdownText(std::to_string(counter));
        }
        --counter;
        co_await WaitSeconds(1.0);
    }
    if (!StartText.empty()) {
        if (RunHud* h = RunHud::Instance()) {
            h->SetCountdownText(StartText);
        }
        co_await WaitSeconds(1.0);
    }
    if (RunHud* h = RunHud::Instance()) {
        h->SetCountdownActive(false);
    }
    LevelStart();
}

void LevelManager::LevelStart() {
    if (RunManager* run = RunManager::Instance()) {
        // Set before the event, so listeners to "GameStart" already see the run in progress.
        run->SetStatus(RunStatus::GameInProgress);
        run->AutoIncrementScore(true);
    }
    ToolkitEvents::Trigger(GetWorld(), "GameStart");
}

void LevelManager::OnFrame() {
    const Time& time = GetWorld().GetTime();
    float dt = static_cast<float>(time.DeltaTime);
    if (RunManager* run = RunManager::Instance()) {
        // Keeps the score as of the latest frame; AllCharactersAreDead puts it back after a life
        // is lost.
        _savedPoints = run->Points();
    }
    _distanceTraveled += _speed * static_cast<float>(time.FixedDeltaTime);
    // Tested before adding, so the last step can end slightly above MaximumSpeed. With the
    // defaults, going from 10 to 50 at 1 per second takes about 40 seconds.
    if (_speed < MaximumSpeed && MaximumSpeed > 0.1f) {
        _speed += SpeedAcceleration * dt;
    }
    // Runs after the growth step, so on the frame a temporary factor ends the restored speed is
    // the one that stands.
    HandleSpeedFactor();
    _runningTime += dt;
}

void LevelManager::SetSpeed(float newSpeed) {
    _speed = newSpeed;
}

void LevelManager::ChangeSpeed(float spd) {
    _speed = spd;
}

void LevelManager::AddSpeed(float speedAdded) {
    _speed += speedAdded;
}

// Factors don't stack: the speed is saved only when no factor is active, and each call multiplies
// that saved value. At speed 10, a factor of 2 gives 20; a factor of 3 during that time gives 30,
// not 60, and restarts the remaining time.
void LevelManager::TemporarilyMultiplySpeed(float factor, float duration) {
    _temporarySpeedFactor = factor;
    _temporarySpeedFactorRemainingTime = duration;
    if (!_temporarySpeedFactorActive) {
        _temporarySavedSpeed = _speed;
    }
    _speed = _temporarySavedSpeed * factor;
    _temporarySpeedFactorActive = true;
}

void LevelManager::HandleSpeedFactor() {
    if (!_temporarySpeedFactorActive) {
        return;
    }
    if (_temporarySpeedFactorRemainingTime <= 0.0f) {
        _temporarySpeedFactorActive = false;
        // Returns to the speed from before the first factor; growth or speed changes made in the
        // meantime are dropped.
        _speed = _temporarySavedSpeed;
    } else {
        _temporarySpeedFactorRemainingTime -= static_cast<float>(GetWorld().GetTime().DeltaTime);
    }
}

bool LevelManager::CheckRecycleCondition(const toolkit::BoxBounds& objectBounds, float destroyDistance) {
    // A local box: one kept in the manager and read back at once costs every pooled object a
    // stalled load (the copy is stored in two parts that the read spans).
    toolkit::BoxBounds recycleBounds = RecycleBounds;
    recycleBounds.Expand(destroyDistance);
    // True once the object's box no longer touches the grown box. RecycleBounds itself is not
    // changed, so one object's margin doesn't carry over to the next.
    return !recycleBounds.Intersects(objectBounds);
}

bool LevelManager::CheckDeathCondition(const toolkit::BoxBounds&) {
    return false;
}

void LevelManager::GotoLevel(const std::string& levelName) {
    if (RunHud* hud = RunHud::Instance()) {
        hud->FaderOn(true, OutroFadeDuration);
    }
    StartRoutine(GotoLevelCo(levelName));
}

// Takes the name by value: the coroutine keeps its own copy, while a reference could dangle once
// the caller's string is gone during the wait.
Routine LevelManager::GotoLevelCo(std::string levelName) {
    // At time scale 0, as in a pause, the wait for the fade is skipped and loading goes ahead at
    // once.
    if (GetWorld().GetTime().TimeScale > 0.0) {
        co_await WaitSeconds(OutroFadeDuration);
    }
    if (RunManager* run = RunManager::Instance()) {
        run->UnPause();
    }
    toolkit::LoadingSceneLoader::LoadScene(GetWorld(),
                                           levelName.empty() ? std::string("StartScreen") : levelName);
}

void LevelManager::GameOverAction() {
    if (RunManager* run = RunManager::Instance()) {
        // Unpausing comes before GotoLevel because its routine reads the time scale to decide
        // whether to wait for the fade.
        run->UnPause();
    }
    Scene* scene = GetWorld().Scenes().Active();
    GotoLevel(scene != nullptr ? scene->Name() : std::string());
}

void LevelManager::LifeLostAction() {
    // Speed and distance are not reset here, so the run goes on with the values it had.
    InstantiateCharacters();
    PrepareStart();
}

void LevelManager::ResetLevel() {
    InstantiateCharacters();
    PrepareStart();
}

void LevelManager::KillCharacter(toolkit::PlayableCharacter& player) {
    StartRoutine(KillCharacterCo(Ref<toolkit::PlayableCharacter>(&player)));
}

Routine LevelManager::KillCharacterCo(Ref<toolkit::PlayableCharacter> player) {
    // The character leaves the list before it dies, together with any empty references, so the
    // emptiness test after the wait counts only those still in play.
    std::erase_if(CurrentPlayableCharacters,
                  [&](const Ref<toolkit::PlayableCharacter>& c) { return !c || c == player; });
    if (player) {
        player->Die();
    }
    co_await WaitSeconds(0.0);
    if (Characters().empty()) {
        AllCharactersAreDead();
    }
}

void LevelManager::AllCharactersAreDead() {
    if (LifeLostExplosion) {
        Vec3 at(0.0f);
        if (Camera* cam = Camera::Main(GetWorld())) {
            Vec3 p = cam->GetObject().Position();
            // Placed at the main camera's x and y but at z 0, so the effect appears mid-view in
            // the plane of play; without a camera it goes to the origin.
            at = Vec3(p.x, p.y, 0.0f);
        }
        GetWorld().Clone(*LifeLostExplosion, at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    RunManager* run = RunManager::Instance();
    if (run != nullptr) {
        run->SetStatus(RunStatus::LifeLost);
    }
    // Sent even without a run manager; only the points, lives and game over steps below need one.
    ToolkitEvents::Trigger(GetWorld(), "LifeLost");
    if (run == nullptr) {
        return;
    }
    run->SetPoints(_savedPoints);
    run->LoseLife();
    if (run->CurrentLives() > 0) {
        // With lives left the level stops here; new characters come only when LifeLostAction or
        // ResetLevel is called.
        return;
    }
    if (RunHud* hud = RunHud::Instance()) {
        hud->SetGameOverScreen(true);
    }
    run->SetStatus(RunStatus::GameOver);
    ToolkitEvents::Trigger(GetWorld(), "GameOver");
}

} // namespace pw::game
