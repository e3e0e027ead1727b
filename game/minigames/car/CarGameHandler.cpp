/*
 * Runs the car game level by level over a shared score, crash count and level number. ActivateGame
 * clears the counters and turns dragging and traffic on, AddScore and OnObstacleHit change the
 * counters, and OnFrame compares the score with the level's goal. Once the goal is reached,
 * OnFrame starts LevelWon, which ends play, raises the level number and advances the navigator.
 * GameActive gates OnFrame, so no level is won while it is false.
 */
#include "game/minigames/car/CarGameHandler.h"

#include "game/pointer/RagdollDragger.h"
#include "platform/core/Log.h"
#include "platform/tween/TransformTweens.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

namespace pw::game {

PW_COMPONENT(CarGameHandler, Component)

namespace {
// Stands for no target. OnFrame compares all three components exactly, so this one point cannot
// itself be a target.
const Vec3 NoTarget{-1.0f, -1.0f, -1.0f};
// Units a frame by which the car is pulled towards its target.
constexpr float PullPerFrame = 0.3f;
// The height the car drives off to at the end.
constexpr float DriveOffY = 8.0f;
constexpr float DriveOffSeconds = 2.2f;
constexpr float SettleSeconds = 0.1f;
// Seconds of the glide back per unit of distance.
constexpr float GlideSecondsPerUnit = 0.5f;
} // namespace

void CarGameHandler::Describe(TypeBuilder<CarGameHandler>& t) {
    t.Field("_navigator", &CarGameHandler::_navigator)
        .Field("PlayerObject", &CarGameHandler::PlayerObject)
        .Field("GameCamera", &CarGameHandler::GameCamera)
        .Field("_goalScores", &CarGameHandler::_goalScores)
        .Field("_crossingObjects", &CarGameHandler::_crossingObjects)
        .Field("_scoreTMP", &CarGameHandler::_scoreTMP)
        .Field("GameActive", &CarGameHandler::GameActive)
        .Field("HeartHitEvent", &CarGameHandler::HeartHitEvent)
        .Field("CarHitEvent", &CarGameHandler::CarHitEvent)
        .Field("CrashesPerFailure", &CarGameHandler::CrashesPerFailure)
        .Field("CrashGraceSeconds", &CarGameHandler::CrashGraceSeconds)
        .Field("LevelFailedEvent", &CarGameHandler::LevelFailedEvent);
    t.Method("ActivateGame", &CarGameHandler::ActivateGame)
        .Method("EndGame", &CarGameHandler::EndGame)
        .Method("AddScore", &CarGameHandler::AddScore)
        .Method("OnObstacleHit", &CarGameHandler::OnObstacleHit)
        .Method("WinGame", &CarGameHandler::WinGame);
}

void CarGameHandler::OnFirstFrame() {
    SetCrossingActive(false, false);
    if (Object* car = PlayerObject.Get()) {
        _playerStartPosition = car->Position();
    } else {
        Log::Error("CarGameHandler on '" + GetObject().Path() + "': PlayerObject is not set");
    }
}

void CarGameHandler::SetCrossingActive(bool active, bool reset) {
    for (const auto& ref : _crossingObjects) {
        if (MoveObject* crossing = ref.Get()) {
            // Set before the reset, because ResetObject branches on it: active sends the object to
            // its edge, inactive hides it. Without a reset, an object switched off stays in view
            // until its own next reset.
            crossing->IsActive = active;
            if (reset) {
                crossing->ResetObject();
            }
        }
    }
}

RagdollDragger* CarGameHandler::Dragger() {
    Camera* camera = GameCamera.Get();
    RagdollDragger* dragger = camera != nullptr ? camera->GetObject().Get<RagdollDragger>() : nullptr;
    if (dragger == nullptr && !_reportedDragger) {
        Log::Error("CarGameHandler on '" + GetObject().Path() +
                   "': GameCamera is not set or carries no RagdollDragger, the car cannot be dragged");
        _reportedDragger = true;
    }
    return dragger;
}

void CarGameHandler::SetDraggerActive(bool active) {
    if (RagdollDragger* dragger = Dragger()) {
        if (Object* d = dragger->dragger.Get()) {
            d->SetActive(active);
        }
    }
}

int CarGameHandler::CurrentGoal() {
    if (_currentLevel >= 0 && _currentLevel < static_cast<int>(_goalScores.size())) {
        return _goalScores[static_cast<std::size_t>(_currentLevel)];
    }
    if (!_reportedGoal) {
        Log::Error("CarGameHandler on '" + GetObject().Path() + "': _goalScores has no goal for level " +
                   std::to_string(_currentLevel));
        _reportedGoal = true;
    }
    return -1;
}

void CarGameHandler::ShowScore() {
    RichText* text = _scoreTMP.Get();
    if (text == nullptr) {
        return;
    }
    int goal = CurrentGoal();
    text->SetText(std::to_string(_currentScore) + "/" +
                  (goal >= 0 ? std::to_string(goal) : std::string("-")));
}

void CarGameHandler::ActivateGame() {
    SetDraggerActive(true);
    _currentScore = 0;
    _crashes = 0;
    ShowScore();
    GameActive = true;
    SetCrossingActive(true, true);
    // WinGame raises the score only while GameActive is true, so this comes after the flag is set
    // and the score cleared. OnFrame then ends the level.
    if (_wonByHelp) {
        WinGame();
    }
}

void CarGameHandler::WinGame() {
    _wonByHelp = true;
    if (GameActive) {
        _currentScore = std::max(_currentScore, CurrentGoal());
    }
}

void CarGameHandler::AddScore() {
    // Raised before the event, so listeners read the new score while the label still shows the old
    // one.
    _currentScore += 1;
    HeartHitEvent.Raise();
    ShowScore();
}

void CarGameHandler::OnObstacleHit() {
    CarHitEvent.Raise();
    if (!GameActive || CrashesPerFailure <= 0) {
        return;
    }
    const double now = GetWorld().GetTime().GameTime;
    // The grace runs from the last counted crash, and ignored bumps do not extend it. With
    // CrashesPerFailure 3 and a grace of 1 s, bumps at 10.0, 10.5, 11.2 and 12.5 s bring the count
    // to 1, 1, 2 and 3, so the last one fails the level.
    if (now - _lastCrash < CrashGraceSeconds) {
        return;
    }
    _lastCrash = now;
    if (++_crashes < CrashesPerFailure) {
        return;
    }
    _crashes = 0;
    _currentScore = 0;
    ShowScore();
    LevelFailedEvent.Raise();
}

void CarGameHandler::OnFrame() {
    if (!GameActive) {
        return;
    }
    Object* car = PlayerObject.Get();
    if (car != nullptr && _moveTarget != NoTarget) {
        Vec3 p = car->Position();
        Vec3 toTarget = _moveTarget - p;
        float distance = glm::length(toTarget);
        // Within 0.3 units the car snaps to the target, which prevents overshoot and a division by
        // zero. From 1.5 units away the factor is 0.2, again a step of 0.3 units.
        car->SetPosition(distance <= PullPerFrame ? _moveTarget : p + toTarget * (PullPerFrame / distance));
    }
    int goal = CurrentGoal();
    // A level without a goal is never won: the state machine must not start one.
    if (goal >= 0 && _currentScore >= goal) {
        StartRoutine(LevelWon());
    }
}

Routine CarGameHandler::LevelWon() {
    _moveTarget = NoTarget;
    // GameActive stays true through the settle wait, so OnFrame keeps testing the score. Clearing
    // it keeps a goal above 0 from being met again on the next frame. The label is not refreshed
    // and keeps its last text.
    _currentScore = 0;
    SetCrossingActive(false, false);
    co_await WaitSeconds(SettleSeconds);
    Object* car = PlayerObject.Get();
    float distance = car != nullptr ? glm::length(car->Position() - _playerStartPosition) : 0.0f;
    if (RagdollDragger* dragger = Dragger()) {
        dragger->ReleaseRagdoll(0.0f);
    }
    SetDraggerActive(false);
    if (car != nullptr) {
        tween::Move(*car, _playerStartPosition, distance * GlideSecondsPerUnit).SetEase(Ease::OutBack);
    }
    GameActive = false;
    // The story moves on after a third of the glide: from 6 units away the glide takes 3 s and the
    // navigator steps after 1 s, with the car still moving.
    co_await WaitSeconds(distance * GlideSecondsPerUnit / 3.0f);
    _currentLevel += 1;
    if (Navigator* navigator = _navigator.Get()) {
        navigator->GoToNextFrame();
    } else {
        Log::Error("CarGameHandler on '" + GetObject().Path() +
                   "': _navigator is not set, the story does not move on");
    }
}

void CarGameHandler::EndGame() {
    GameActive = false;
    SetCrossingActive(false, false);
    Object* car = PlayerObject.Get();
    if (car == nullptr) {
        Log::Error("CarGameHandler on '" + GetObject().Path() + "': PlayerObject is not set");
        return;
    }
    Vec3 p = car->Position();
    // The car keeps its x and z. While GameActive is false OnFrame does not pull it, so the tween
    // alone moves it.
    _moveTarget = Vec3(p.x, DriveOffY, p.z);
    tween::Move(*car, _moveTarget, DriveOffSeconds).SetEase(Ease::InBack);
}

} // namespace pw::game
