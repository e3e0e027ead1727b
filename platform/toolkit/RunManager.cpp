/*
 * Runs the bookkeeping of a level attempt: status, points, lives and pausing. Create claims the
 * single instance and fills the lives, and destroy gives both the instance and a stopped clock
 * back. Each frame adds points only while the run is in progress.
 */
#include "platform/toolkit/RunManager.h"

#include "platform/toolkit/HighScores.h"
#include "platform/toolkit/ToolkitEvents.h"

namespace pw::toolkit {

PW_COMPONENT(RunManager, Component)

void RunManager::Describe(TypeBuilder<RunManager>& t) {
    t.Field("TotalLives", &RunManager::TotalLives).Field("PointsPerSecond", &RunManager::PointsPerSecond);
    t.Method("Pause", &RunManager::Pause)
        .Method("UnPause", &RunManager::UnPause)
        .Method("AddPoints", &RunManager::AddPoints)
        .Method("ResetLives", &RunManager::ResetLives);
}

void RunManager::OnCreate() {
    if (ClaimInstance(*this)) {
        _currentLives = TotalLives;
    }
}

void RunManager::OnDestroy() {
    ReleaseInstance(*this);
    Time& time = GetWorld().GetTime();
    // Game time belongs to the world and outlives this component, so a run destroyed while paused
    // restarts it. A scale that is no longer zero is left alone.
    if (_status == RunStatus::Paused && time.TimeScale == 0.0) {
        time.TimeScale = _timeScaleBeforePause;
    }
}

void RunManager::SetStatus(RunStatus status) {
    // Setting GameOver twice in a row submits the points once.
    if (status == _status) {
        return;
    }
    _status = status;
    if (status == RunStatus::GameOver) {
        HighScores::Submit(GetWorld(), _points);
    }
}

void RunManager::LoseLife() {
    if (_currentLives > 0) {
        --_currentLives;
    }
}

void RunManager::Pause() {
    if (_status != RunStatus::GameInProgress) {
        return;
    }
    _statusBeforePause = _status;
    _status = RunStatus::Paused;
    Time& time = GetWorld().GetTime();
    // A scale of zero is saved as 1, so UnPause does not leave time stopped.
    _timeScaleBeforePause = time.TimeScale > 0.0 ? time.TimeScale : 1.0;
    time.TimeScale = 0.0;
    ToolkitEvents::Trigger(GetWorld(), "Pause");
}

void RunManager::UnPause() {
    if (_status != RunStatus::Paused) {
        return;
    }
    _status = _statusBeforePause;
    GetWorld().GetTime().TimeScale = _timeScaleBeforePause;
}

void RunManager::OnFrame() {
    if (_autoIncrement && _status == RunStatus::GameInProgress) {
        _points += PointsPerSecond * static_cast<float>(GetWorld().GetTime().DeltaTime);
    }
}

} // namespace pw::toolkit
