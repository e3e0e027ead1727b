/*
 * Runs a level's script from a list of events due by elapsed time or by points. The first frame
 * stores the start time, lets Scenario fill the list and starts the repeating evaluation. Each
 * evaluation walks the list, fires what is due and marks it, so fired events stay in the list but
 * are skipped from then on.
 */
#include "platform/toolkit/ScenarioManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/toolkit/RunManager.h"
#include "platform/toolkit/ToolkitEvents.h"

#include <algorithm>
#include <charconv>

namespace pw::toolkit {

PW_COMPONENT(ScenarioManager, Component)

void ScenarioManager::Describe(TypeBuilder<ScenarioManager>& t) {
    t.Field("EvaluationFrequency", &ScenarioManager::EvaluationFrequency);
    t.Method("EvaluateScenario", &ScenarioManager::EvaluateScenario);
}

// Splits at the first three colons and takes the rest as the fourth part. "00:01:30:500" gives 60
// + 30 + 0.5 = 90.5 seconds. Parts have no upper limit, so 90 seconds is accepted, and the last
// part counts thousandths, so "5" there means 0.005.
std::optional<float> ScenarioManager::ParseTime(std::string_view text) {
    int parts[4] = {};
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        std::size_t end = i < 3 ? text.find(':', at) : text.size();
        // A missing colon or an empty part rejects the whole text.
        if (end == std::string_view::npos || end == at) {
            return std::nullopt;
        }
        std::string_view piece = text.substr(at, end - at);
        auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), parts[i]);
        // The number must use up its whole part, which turns away trailing letters and a fifth
        // part; negative and overflowing values fail too.
        if (ec != std::errc() || ptr != piece.data() + piece.size() || parts[i] < 0) {
            return std::nullopt;
        }
        at = end + 1;
    }
    return static_cast<float>(parts[0] * 3600 + parts[1] * 60 + parts[2]) +
           static_cast<float>(parts[3]) / 1000.0f;
}

void ScenarioManager::AddTimeEvent(std::string_view time, std::function<void()> action,
                                   std::string eventName) {
    std::optional<float> seconds = ParseTime(time);
    if (!seconds) {
        Log::Error("ScenarioManager on '" + GetObject().Path() + "': bad time '" + std::string(time) +
                   "' (expected hh:mm:ss:ms)");
        return;
    }
    ScenarioEvent e(0.0f, *seconds, std::move(action), std::move(eventName),
                    ScenarioEvent::ScenarioEventTypes::TimeBased);
    // Kept in time order (stable for equal times), so due events fire in that order.
    auto it = std::upper_bound(
        _events.begin(), _events.end(), e, [](const ScenarioEvent& a, const ScenarioEvent& b) {
            return a.ScenarioEventType == ScenarioEvent::ScenarioEventTypes::TimeBased &&
                   b.ScenarioEventType == ScenarioEvent::ScenarioEventTypes::TimeBased &&
                   a.StartTime < b.StartTime;
        });
    _events.insert(it, std::move(e));
}

void ScenarioManager::AddScoreEvent(float score, std::function<void()> action, std::string eventName) {
    _events.emplace_back(score, 0.0f, std::move(action), std::move(eventName),
                         ScenarioEvent::ScenarioEventTypes::ScoreBased);
}

float ScenarioManager::ElapsedTime() const {
    return static_cast<float>(GetWorld().GetTime().GameTime - _startTime);
}

void ScenarioManager::OnFirstFrame() {
    // Set before Scenario runs, so ElapsedTime already counts from this frame while events are
    // being registered.
    _startTime = GetWorld().GetTime().GameTime;
    Scenario();
    // A negative frequency is treated as 0.
    CallRepeating("EvaluateScenario", 0.0f, std::max(EvaluationFrequency, 0.0f));
}

void ScenarioManager::EvaluateScenario() {
    float elapsed = ElapsedTime();
    RunManager* run = RunManager::Instance();
    for (std::size_t i = 0; i < _events.size(); ++i) {
        ScenarioEvent& e = _events[i];
        if (e.Status) {
            continue;
        }
        // Score events wait as long as there is no run manager.
        bool due = e.ScenarioEventType == ScenarioEvent::ScenarioEventTypes::TimeBased
                       ? elapsed >= e.StartTime
                       : run != nullptr && run->Points() >= e.StartScore;
        if (!due) {
            continue;
        }
        // Marked before the action runs, so an action that calls EvaluateScenario itself does not
        // fire this event again.
        e.Status = true;
        if (e.ScenarioEventAction) {
            e.ScenarioEventAction();
        }
        if (!_events[i].EventName.empty()) {
            ToolkitEvents::Trigger(GetWorld(), _events[i].EventName);
        }
    }
}

} // namespace pw::toolkit
