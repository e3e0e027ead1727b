#pragma once

#include "platform/core/Component.h"
#include "platform/toolkit/RunStatus.h"
#include "platform/toolkit/SingleInstance.h"

namespace pw::toolkit {

// The run of a runner level: its status, points (raised by PointsPerSecond while the automatic
// score is on and the run is in progress), lives, pause and unpause. One per scene, reached as
// RunManager::Instance(). The best points of a run that ends in GameOver go to the high scores.
class RunManager : public Component, public SingleInstance<RunManager> {
    PW_TYPE(RunManager)
public:
    // Lives at start; default 1.
    int TotalLives = 1;
    // Points added per second of run while the automatic score is on; default 0.
    float PointsPerSecond = 0.0f;

    static void Describe(TypeBuilder<RunManager>& t);

    RunStatus Status() const { return _status; }
    // Pausing through SetStatus does not stop time; use Pause for that.
    void SetStatus(RunStatus status);

    float Points() const { return _points; }
    void SetPoints(float points) { _points = points; }
    void AddPoints(float points) { _points += points; }
    void SetPointsPerSecond(float pointsPerSecond) { PointsPerSecond = pointsPerSecond; }
    void AutoIncrementScore(bool on) { _autoIncrement = on; }
    bool IsAutoIncrementingScore() const { return _autoIncrement; }

    int CurrentLives() const { return _currentLives; }
    void LoseLife();
    void ResetLives() { _currentLives = TotalLives; }

    // Stops game time and sends the toolkit event "Pause"; only while the run is in progress.
    void Pause();
    // Gives game time back and the status the run had before the pause.
    void UnPause();

    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    RunStatus _status = RunStatus::BeforeGameStart;
    RunStatus _statusBeforePause = RunStatus::BeforeGameStart;
    float _points = 0.0f;
    int _currentLives = 1;
    bool _autoIncrement = false;
    double _timeScaleBeforePause = 1.0;
};

} // namespace pw::toolkit
