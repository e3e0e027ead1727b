#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/toolkit/BoxBounds.h"
#include "platform/toolkit/PlayableCharacter.h"
#include "platform/toolkit/RunLevel.h"
#include "platform/toolkit/SingleInstance.h"

#include <string>
#include <vector>

namespace pw::game {

// The core of a runner level: the level speed and its growth, the distance run, the characters
// and where they start, the start countdown, the recycle and death tests, lives and leaving the
// level. One per scene, reached as LevelManager::Instance(); it is also the toolkit's current
// level. Sends the toolkit events "PlayableCharactersInstantiated", "GameStart", "LifeLost" and
// "GameOver".
class LevelManager : public Component,
                     public toolkit::SingleInstance<LevelManager>,
                     public toolkit::RunLevel {
    PW_TYPE(LevelManager)
public:
    enum class Controls { SingleButton = 0, LeftRight = 1, Swipe = 2 };
    PW_NESTED_ENUM(Controls, {"SingleButton", 0}, {"LeftRight", 1}, {"Swipe", 2})

    // Where characters are placed.
    Ref<Object> StartingPosition;
    // The level's characters; at least one is required.
    std::vector<Ref<toolkit::PlayableCharacter>> PlayableCharacters;
    // x spacing of several characters; default 1 unit.
    float DistanceBetweenCharacters = 1.0f;
    // Handed to the run manager at start; default 20.
    float PointsPerSecond = 20.0f;
    // Text for the HUD; not read by the level.
    std::string InstructionsText;
    // Objects outside this box (grown by their margin) are recycled.
    toolkit::BoxBounds RecycleBounds;
    // Kept for the death test, which never kills.
    toolkit::BoxBounds DeathBounds;
    // Units per second at start; default 10.
    float InitialSpeed = 10.0f;
    // The speed stops growing here; default 50. At 0.1 or below it does not grow at all.
    float MaximumSpeed = 50.0f;
    // Speed units added per second; default 1.
    float SpeedAcceleration = 1.0f;
    // Seconds of the HUD fade at the start and when leaving; default 1 each.
    float IntroFadeDuration = 1.0f;
    float OutroFadeDuration = 1.0f;
    // Seconds of countdown before the start; 0 (default) or less starts at once.
    int StartCountdown = 0;
    // Shown for one second after the countdown, when not empty.
    std::string StartText;
    Controls ControlScheme = Controls::SingleButton;
    // Cloned when every character is dead; optional.
    AssetRef<Template> LifeLostExplosion;

    static void Describe(TypeBuilder<LevelManager>& t);

    float Speed() const { return _speed; }
    float DistanceTraveled() const { return _distanceTraveled; }
    float RunningTime() const { return _runningTime; }
    std::vector<Ref<toolkit::PlayableCharacter>> CurrentPlayableCharacters;

    virtual void SetSpeed(float newSpeed);
    void ChangeSpeed(float spd);
    virtual void AddSpeed(float speedAdded);
    virtual void TemporarilyMultiplySpeed(float factor, float duration);
    virtual bool CheckRecycleCondition(const toolkit::BoxBounds& objectBounds, float destroyDistance);
    bool CheckDeathCondition(const toolkit::BoxBounds& objectBounds) override;
    virtual void GotoLevel(const std::string& levelName);
    virtual void GameOverAction();
    virtual void LifeLostAction();
    virtual void ResetLevel();
    void KillCharacter(toolkit::PlayableCharacter& player) override;

    // The toolkit's view of the level.
    float LevelSpeed() const override { return _speed; }
    const std::vector<toolkit::PlayableCharacter*>& Characters() const override;

    void OnCreate() override;
    void OnDestroy() override;
    void OnFirstFrame() override;
    void OnFrame() override;

protected:
    virtual void PrepareStart();
    virtual Routine PrepareStartCountdown();
    virtual void LevelStart();
    virtual void InstantiateCharacters();
    virtual void ManageControlScheme();
    virtual void HandleSpeedFactor();
    virtual Routine GotoLevelCo(std::string levelName);
    virtual Routine KillCharacterCo(Ref<toolkit::PlayableCharacter> player);
    virtual void AllCharactersAreDead();

    float _speed = 0.0f;
    float _distanceTraveled = 0.0f;
    float _runningTime = 0.0f;

private:
    float _savedPoints = 0.0f;
    bool _temporarySpeedFactorActive = false;
    float _temporarySpeedFactor = 1.0f;
    float _temporarySpeedFactorRemainingTime = 0.0f;
    float _temporarySavedSpeed = 0.0f;
    Vec3 _initialPosition{0.0f};
    mutable std::vector<toolkit::PlayableCharacter*> _characters;
    bool _warnedCountdownText = false;
};

} // namespace pw::game
