#pragma once

#include "game/minigames/car/MoveObject.h"
#include "game/story/Navigator.h"
#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"
#include "platform/render/Camera.h"
#include "platform/ui/RichText.h"

#include <vector>

namespace pw::game {

class RagdollDragger;

// The car game: the player drags the car (a body on the drag layer, pulled by the ragdoll
// dragger on GameCamera) across a road, picks up hearts and dodges other cars. Each level has
// its goal in _goalScores; reaching it stops the traffic, glides the car back to where it began
// and moves the story one step on. The scene's state machine starts a level with ActivateGame
// and drives the car away with EndGame.
//
// Designer events are raised at once, listeners in the order they are wired.
class CarGameHandler : public Component {
    PW_TYPE(CarGameHandler)
public:
    // Moved one step on when a level is won.
    Ref<Navigator> _navigator;
    // The player's car.
    Ref<Object> PlayerObject;
    // The camera that carries the RagdollDragger.
    Ref<Camera> GameCamera;
    // Goal score per level.
    std::vector<int> _goalScores;
    // Every car and heart of the game.
    std::vector<Ref<MoveObject>> _crossingObjects;
    // Shows the score as "score/goal".
    Ref<RichText> _scoreTMP;
    // The game runs; default false.
    bool GameActive = false;
    // Raised when a heart is collected, and when the player's car hits an obstacle.
    DesignerEvent HeartHitEvent;
    DesignerEvent CarHitEvent;
    // Crashes into traffic within one level that lose it: the level starts over with no hearts
    // and LevelFailedEvent is raised (for the mini-game help). Default 0: bumps cost nothing.
    int CrashesPerFailure = 0;
    // Seconds after a crash in which further bumps (the same tangle of cars) count as that one;
    // default 1.
    float CrashGraceSeconds = 1.0f;
    DesignerEvent LevelFailedEvent;

    static void Describe(TypeBuilder<CarGameHandler>& t);

    // Starts the current level: dragging on, score 0, traffic on.
    void ActivateGame();
    // Stops the game and drives the car off upwards.
    void EndGame();
    // One point for a heart.
    void AddScore();
    // A bump: CarHitEvent; the score stays, unless the bump is the level's CrashesPerFailure-th
    // crash, which starts the level over.
    void OnObstacleHit();
    // The rest of the game counts as won (the mini-game help's skip): the level under way ends
    // as won, and every later level as soon as it starts.
    void WinGame();

    int CurrentScore() const { return _currentScore; }
    int CurrentLevel() const { return _currentLevel; }
    int Crashes() const { return _crashes; }
    Vec3 MoveTarget() const { return _moveTarget; }
    Vec3 PlayerStartPosition() const { return _playerStartPosition; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Routine LevelWon();
    void ShowScore();
    void SetCrossingActive(bool active, bool reset);
    RagdollDragger* Dragger();
    void SetDraggerActive(bool active);
    // The goal of the current level, or -1 (reported once) when _goalScores has none.
    int CurrentGoal();

    Vec3 _moveTarget{-1.0f};
    int _currentScore = 0;
    int _currentLevel = 0;
    Vec3 _playerStartPosition{0.0f};
    bool _reportedGoal = false;
    bool _reportedDragger = false;
    int _crashes = 0;
    double _lastCrash = -1e9;
    bool _wonByHelp = false;
};

} // namespace pw::game
