#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw::toolkit {

// One step of a level's timed script: it fires once, when the run has lasted StartTime seconds
// (TimeBased) or its points reach StartScore (ScoreBased); firing calls the action and sends the
// toolkit event EventName when it is not empty.
struct ScenarioEvent {
    enum class ScenarioEventTypes { ScoreBased = 0, TimeBased = 1 };

    ScenarioEventTypes ScenarioEventType = ScenarioEventTypes::TimeBased;
    float StartTime = 0.0f;
    float StartScore = 0.0f;
    // Set once the event has fired.
    bool Status = false;
    std::string EventName;
    std::function<void()> ScenarioEventAction;

    ScenarioEvent(float startScore, float startTime, std::function<void()> action, std::string eventName,
                  ScenarioEventTypes type)
        : ScenarioEventType(type), StartTime(startTime), StartScore(startScore),
          EventName(std::move(eventName)), ScenarioEventAction(std::move(action)) {}
};

// The base of a level's timed script. On its first frame it calls Scenario, where a subclass
// registers its events, then evaluates them every EvaluationFrequency seconds of game time:
// every due event fires, time events in the order of their times. Times are counted from the
// scenario's first frame; scores are the run manager's points.
class ScenarioManager : public Component {
    PW_TYPE(ScenarioManager)
public:
    // Seconds between two evaluations; default 0.1.
    float EvaluationFrequency = 0.1f;

    static void Describe(TypeBuilder<ScenarioManager>& t);

    // "hh:mm:ss:ms" (hours, minutes, seconds, milliseconds) in seconds, or nothing when the text
    // is not four colon-separated whole numbers.
    static std::optional<float> ParseTime(std::string_view text);

    // A bad time logs an error naming the object and the text, and registers nothing.
    void AddTimeEvent(std::string_view time, std::function<void()> action, std::string eventName = {});
    void AddScoreEvent(float score, std::function<void()> action, std::string eventName = {});
    const std::vector<ScenarioEvent>& Events() const { return _events; }
    // Seconds since the scenario started.
    float ElapsedTime() const;

    // Fires the due events now.
    void EvaluateScenario();

    void OnFirstFrame() override;

protected:
    virtual void Scenario() {}

private:
    std::vector<ScenarioEvent> _events;
    double _startTime = 0.0;
};

} // namespace pw::toolkit
