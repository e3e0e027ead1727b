/*
 * Maps the sun's height to an opacity each frame and writes it as a white tint to the sky
 * renderers. The starting height is taken on the first frame, so the sun must be in place by then.
 */
#include "game/minigames/scenegames/DontLetTheSunGoDownOnMe.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace pw::game {

PW_COMPONENT(DontLetTheSunGoDownOnMe, Component)

namespace {
// Reaching exactly zero is not required: with a span of 4 units, the sun counts as down less than
// 0.04 above the end height.
constexpr float DownAlpha = 0.01f;
}

void DontLetTheSunGoDownOnMe::Describe(TypeBuilder<DontLetTheSunGoDownOnMe>& t) {
    t.Field("SkyRenderers", &DontLetTheSunGoDownOnMe::SkyRenderers)
        .Field("TargetStateMachine", &DontLetTheSunGoDownOnMe::TargetStateMachine)
        .As(FieldRole::SendsFixedEvent("EndGameExternal"))
        .Field("_endZoneAdjust", &DontLetTheSunGoDownOnMe::_endZoneAdjust);
}

void DontLetTheSunGoDownOnMe::OnFirstFrame() {
    _color = pw::Color::White();
    _startY = GetObject().Position().y;
}

void DontLetTheSunGoDownOnMe::OnFrame() {
    float y = GetObject().Position().y;
    // Starting at 4.7 with the end at 0.7, the span is 4 and a sun at 2.7 gives 0.5. A sun above
    // its start is clamped to 1.
    float span = _startY - _endZoneAdjust;
    // A sun that starts at the end height is down as soon as it is not above it.
    float a = span > 0.0f ? std::clamp((y - _endZoneAdjust) / span, 0.0f, 1.0f)
                          : (y > _endZoneAdjust ? 1.0f : 0.0f);
    _color = pw::Color(1.0f, 1.0f, 1.0f, a);
    if (a < DownAlpha) {
        SendEventTo(TargetStateMachine, "EndGameExternal", *this, "TargetStateMachine");
        // Stops further frames, so the event is not repeated; the loop below still runs now and
        // gives the sky its last opacity.
        SetEnabled(false);
    }
    for (const auto& ref : SkyRenderers) {
        if (SpriteRenderer* sky = ref.Get()) {
            sky->Color = _color;
        }
    }
}

} // namespace pw::game
