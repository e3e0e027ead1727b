/*
 * Checks its inputs once, then leaves the flipping to Cycle, a routine that sets a profile, waits
 * and repeats. OnFirstFrame starts it only with a renderer, at least one profile and a rate above
 * 0, and Cycle relies on this for its modulo and its division.
 */
#include "game/effects/ShapeProfileAnimation.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/SplineShapeRenderer.h"

namespace pw::game {

PW_COMPONENT(ShapeProfileAnimation, Component)

void ShapeProfileAnimation::Describe(TypeBuilder<ShapeProfileAnimation>& t) {
    t.Field("ShapeProfiles", &ShapeProfileAnimation::ShapeProfiles)
        .Field("FrameRate", &ShapeProfileAnimation::FrameRate);
}

void ShapeProfileAnimation::OnFirstFrame() {
    const std::string where = "ShapeProfileAnimation on " + GetObject().Path() + ": ";
    _ssc = Ref<SplineShapeRenderer>(GetObject().Get<SplineShapeRenderer>());
    if (!_ssc) {
        Log::Error(where + "the object has no SplineShapeRenderer");
        return;
    }
    if (ShapeProfiles.empty()) {
        Log::Error(where + "ShapeProfiles is empty");
        return;
    }
    _ssc->SetProfile(ShapeProfiles[0].Shared());
    if (FrameRate <= 0.0f) {
        // A rate of zero would wait for ever between variants: the first one simply stays.
        Log::Warning(where + "FrameRate must be above 0; the first profile stays");
        return;
    }
    // Set before the routine starts, because the loop in Cycle tests it first.
    _isRunning = true;
    StartRoutine(Cycle());
}

Routine ShapeProfileAnimation::Cycle() {
    std::size_t index = 0;
    while (_isRunning) {
        // Fetched again after each wait, since the renderer may have gone in the meantime; the
        // routine then ends.
        SplineShapeRenderer* shape = _ssc.Get();
        if (shape == nullptr) {
            co_return;
        }
        shape->SetProfile(ShapeProfiles[index].Shared());
        // Three profiles show as 0, 1, 2, 0 and so on.
        index = (index + 1) % ShapeProfiles.size();
        // A rate of 6 waits about 0.167 s. The rate is read each round, so a change applies from
        // the next wait.
        co_await WaitSeconds(1.0f / FrameRate);
    }
}

} // namespace pw::game
