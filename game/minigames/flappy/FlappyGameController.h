#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"
#include "platform/core/Math.h"

namespace pw {
class Image;
class RichText;
class StateMachine;
} // namespace pw

namespace pw::game {

class LevelManager;

// The flappy flight inside a story panel: starts on the first tap, counts the gaps passed in the
// score text, stops the world on a hit and pops in the game-over screen, restarts the run, and
// leaves to the story by sending "EndGameExternal" to the scene's machine.
class FlappyGameController : public Component {
    PW_TYPE(FlappyGameController)
public:
    // The score, shown as a decimal number; its text must start as one.
    Ref<RichText> _scoreField;
    Ref<LevelManager> _levelManager;
    // Spawners with object poolers: obstacles, forest layer, ground layer.
    Ref<Object> _pipeSpawner;
    Ref<Object> _forestSpawner;
    Ref<Object> _groundSpawner;
    // First pieces of the forest and ground rows.
    Ref<Object> _forestStart;
    Ref<Object> _groundStart;
    // Carries Flappy, a particle system and the animator.
    Ref<Object> _player;
    // Its children 0, 1 and 2 are the game-over elements.
    Ref<Object> _gameOverScreenParent;
    // The start screen, with image widgets below it.
    Ref<Image> _startScreen;
    Ref<StateMachine> _externalStateMachine;
    DesignerEvent OnJump;
    DesignerEvent OnDeath;
    DesignerEvent OnSelect;
    DesignerEvent OnGameStart;

    static void Describe(TypeBuilder<FlappyGameController>& t);

    void AddScore();
    void EndGame();
    void StartAgain();
    void StartGame();
    void ExitGame();

    void OnFirstFrame() override;

private:
    void FadeStartScreen(float alpha);
    void ShowGameOverScreen();
    void ClearPool(const Ref<Object>& spawner);
    float _levelManagerDefaultSpeed = 0.0f;
    Vec3 _forestInitPosition{0.0f};
    Vec3 _groundInitPosition{0.0f};
    bool _warnedScore = false;
};

} // namespace pw::game
