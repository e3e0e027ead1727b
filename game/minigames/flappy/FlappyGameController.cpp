/*
 * Runs the rounds of a flappy flight, from the start screen through the run to the game-over
 * screen and back. StartGame opens a round, AddScore counts in the score text itself, EndGame
 * halts the player and the level, and StartAgain undoes that for the next round. OnFirstFrame has
 * to come before them, because it saves the speed and the two positions that a restart puts back.
 * Unset scene references are skipped, three of them with a logged error.
 */
#include "game/minigames/flappy/FlappyGameController.h"

#include "game/minigames/flappy/Flappy.h"
#include "game/minigames/runner/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Log.h"
#include "platform/fsm/StateMachine.h"
#include "platform/toolkit/ObjectPooler.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UITweens.h"

#include <charconv>

namespace pw::game {

PW_COMPONENT(FlappyGameController, Component)

namespace {
// A new fade replaces a running one (a restart right after the start would otherwise see the
// longer fade-in win over the fade-out).
void Fade(Graphic& graphic, float alpha, float duration) {
    // The kill has to come first: both calls work on the same graphic, so in the reverse order it
    // would take the new fade with it.
    graphic.GetWorld().Get<Tweens>().Kill(&graphic);
    uitween::FadeGraphic(graphic, alpha, duration);
}
} // namespace

void FlappyGameController::Describe(TypeBuilder<FlappyGameController>& t) {
    // As applies to the field registered just before it, _externalStateMachine, and names the
    // event that ExitGame sends through it; the two strings have to stay the same.
    t.Field("_scoreField", &FlappyGameController::_scoreField)
        .Field("_levelManager", &FlappyGameController::_levelManager)
        .Field("_pipeSpawner", &FlappyGameController::_pipeSpawner)
        .Field("_forestSpawner", &FlappyGameController::_forestSpawner)
        .Field("_groundSpawner", &FlappyGameController::_groundSpawner)
        .Field("_forestStart", &FlappyGameController::_forestStart)
        .Field("_groundStart", &FlappyGameController::_groundStart)
        .Field("_player", &FlappyGameController::_player)
        .Field("_gameOverScreenParent", &FlappyGameController::_gameOverScreenParent)
        .Field("_startScreen", &FlappyGameController::_startScreen)
        .Field("_externalStateMachine", &FlappyGameController::_externalStateMachine)
        .As(FieldRole::SendsFixedEvent("EndGameExternal"))
        .Field("OnJump", &FlappyGameController::OnJump)
        .Field("OnDeath", &FlappyGameController::OnDeath)
        .Field("OnSelect", &FlappyGameController::OnSelect)
        .Field("OnGameStart", &FlappyGameController::OnGameStart);
    t.Method("AddScore", &FlappyGameController::AddScore)
        .Method("EndGame", &FlappyGameController::EndGame)
        .Method("StartAgain", &FlappyGameController::StartAgain)
        .Method("StartGame", &FlappyGameController::StartGame)
        .Method("ExitGame", &FlappyGameController::ExitGame);
}

void FlappyGameController::OnFirstFrame() {
    if (_forestStart) {
        _forestInitPosition = _forestStart->Position();
    }
    if (_groundStart) {
        _groundInitPosition = _groundStart->Position();
    }
    if (_levelManager) {
        // EndGame overwrites MaximumSpeed with 0.01, so the scene's own value has to be taken
        // before the first round ends.
        _levelManagerDefaultSpeed = _levelManager->MaximumSpeed;
    } else {
        Log::Error("FlappyGameController on '" + GetObject().Path() + "': _levelManager is not set");
    }
    if (_scoreField) {
        Fade(*_scoreField, 0.0f, 0.1f);
    }
}

// Alpha 0 uncovers the game in StartGame, and 1 covers it again in StartAgain. Each image gets its
// own fade, so a later call can take over from one that is still running.
void FlappyGameController::FadeStartScreen(float alpha) {
    Image* screen = _startScreen.Get();
    if (screen == nullptr) {
        return;
    }
    for (Image* image : screen->GetObject().GetAllInChildren<Image>(true)) {
        Fade(*image, alpha, 1.0f);
    }
}

void FlappyGameController::StartGame() {
    FadeStartScreen(0.0f);
    if (_scoreField) {
        Fade(*_scoreField, 1.0f, 1.0f);
    }
    // EndGame switches this spawner off and StartAgain leaves it off, so a restarted round stays
    // without it until the next StartGame.
    if (_pipeSpawner) {
        _pipeSpawner->SetActive(true);
    }
    OnGameStart.Raise();
}

// The text is the only store of the score: "7" becomes "8", and the "0" written by StartAgain
// restarts the count. Without a score field nothing is counted.
void FlappyGameController::AddScore() {
    RichText* field = _scoreField.Get();
    if (field == nullptr) {
        return;
    }
    const std::string& text = field->GetText();
    int score = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), score);
    // The number must fill the text to its end. "12" passes, while "12 m" stops from_chars early
    // and " 12" fails at once, since from_chars skips no spaces. The flag limits the error to one
    // per controller.
    if ((ec != std::errc() || ptr != text.data() + text.size()) && !_warnedScore) {
        _warnedScore = true;
        Log::Error("FlappyGameController on '" + GetObject().Path() + "': the score text '" + text +
                   "' is not a decimal number; counting from 0");
        score = 0;
    }
    field->SetText(std::to_string(score + 1));
}

void FlappyGameController::EndGame() {
    if (Object* player = _player.Get()) {
        if (auto* flappy = player->Get<Flappy>()) {
            flappy->SetEnabled(false);
        }
        if (auto* particles = player->GetInChildren<ParticleSystem>(true)) {
            particles->Stop();
        }
        // An animator without an IsDead parameter is left alone, here and in StartAgain.
        if (auto* animator = player->Get<Animator>();
            animator != nullptr && animator->HasParameter("IsDead")) {
            animator->SetBool("IsDead", true);
        }
    }
    if (_pipeSpawner) {
        _pipeSpawner->SetActive(false);
    }
    if (LevelManager* level = _levelManager.Get()) {
        // The limit is lowered for the stop; StartAgain restores the saved one before it asks for
        // speed 3.
        level->MaximumSpeed = 0.01f;
        level->ChangeSpeed(0.0f);
    }
    OnDeath.Raise();
    ShowGameOverScreen();
}

void FlappyGameController::ShowGameOverScreen() {
    Object* parent = _gameOverScreenParent.Get();
    if (parent == nullptr) {
        Log::Error("FlappyGameController on '" + GetObject().Path() + "': _gameOverScreenParent is not set");
        return;
    }
    parent->SetActive(true);
    struct Pop {
        float Duration, Strength, Delay;
    };
    // One entry for each of the children 0, 1 and 2. With the delays added they finish after 1.2,
    // 1.6 and 2.0 seconds, so the elements arrive in turn.
    constexpr Pop pops[3] = {{1.2f, 0.2f, 0.0f}, {1.0f, 0.2f, 0.6f}, {1.2f, 0.1f, 0.8f}};
    for (std::size_t i = 0; i < 3; ++i) {
        Object* child = parent->Child(i);
        // A missing child loses only its own pop; the others still play.
        if (child == nullptr) {
            Log::Error("FlappyGameController on '" + GetObject().Path() +
                       "': _gameOverScreenParent has no child " + std::to_string(i));
            continue;
        }
        // Set at once, not by the tween: child 2 waits 0.8 seconds and would otherwise stand there
        // at its old size until its turn, which after an earlier round is full size.
        child->SetLocalScale(Vec3(0.0f));
        tween::Scale(*child, Vec3(1.0f), pops[i].Duration)
            .SetEase(Ease::OutElastic, pops[i].Strength)
            .SetDelay(pops[i].Delay);
    }
}

void FlappyGameController::ClearPool(const Ref<Object>& spawner) {
    if (Object* o = spawner.Get()) {
        for (toolkit::ObjectPooler* pooler : o->GetAll<toolkit::ObjectPooler>()) {
            pooler->ClearPool();
        }
    }
}

void FlappyGameController::StartAgain() {
    OnSelect.Raise();
    FadeStartScreen(1.0f);
    LevelManager* level = _levelManager.Get();
    if (level != nullptr) {
        level->MaximumSpeed = _levelManagerDefaultSpeed;
        level->ChangeSpeed(3.0f);
    }
    if (_gameOverScreenParent) {
        _gameOverScreenParent->SetActive(false);
    }
    ClearPool(_pipeSpawner);
    ClearPool(_groundSpawner);
    ClearPool(_forestSpawner);
    // The first pieces are switched on as well as moved, so it does not matter whether they were
    // still active when the run ended. ResetLevel follows once the pools are cleared and both rows
    // are back in place.
    if (_forestStart) {
        _forestStart->SetActive(true);
        _forestStart->SetPosition(_forestInitPosition);
    }
    if (_groundStart) {
        _groundStart->SetActive(true);
        _groundStart->SetPosition(_groundInitPosition);
    }
    if (level != nullptr) {
        level->ResetLevel();
    }
    if (Object* player = _player.Get()) {
        if (auto* animator = player->Get<Animator>();
            animator != nullptr && animator->HasParameter("IsDead")) {
            animator->SetBool("IsDead", false);
        }
        // Reverses the disabling in EndGame; ResetPlayer then leaves the character floating until
        // the next tap.
        if (auto* flappy = player->Get<Flappy>()) {
            flappy->SetEnabled(true);
            flappy->ResetPlayer();
        }
    }
    if (RichText* field = _scoreField.Get()) {
        field->SetText("0");
        Fade(*field, 0.0f, 0.1f);
    }
}

// OnSelect is raised even when no machine is set; the logged error is then the only other effect.
void FlappyGameController::ExitGame() {
    OnSelect.Raise();
    if (StateMachine* machine = _externalStateMachine.Get()) {
        machine->SendEvent("EndGameExternal");
    } else {
        Log::Error("FlappyGameController on '" + GetObject().Path() + "': _externalStateMachine is not set");
    }
}

} // namespace pw::game
