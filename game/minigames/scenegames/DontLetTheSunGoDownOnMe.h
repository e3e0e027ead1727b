#pragma once

#include "platform/core/Component.h"
#include "platform/fsm/StateMachine.h"
#include "platform/render/SpriteRenderer.h"

#include <vector>

namespace pw::game {

// On a sun that other components move: the sky fades out as the sun sinks from where it began
// towards the height _endZoneAdjust; once it is (nearly) there, "EndGameExternal" goes to
// TargetStateMachine and the component switches itself off.
class DontLetTheSunGoDownOnMe : public Component {
    PW_TYPE(DontLetTheSunGoDownOnMe)
public:
    std::vector<Ref<SpriteRenderer>> SkyRenderers;
    Ref<StateMachine> TargetStateMachine;
    // World height at which the sun is down; default 0.7.
    float _endZoneAdjust = 0.7f;

    static void Describe(TypeBuilder<DontLetTheSunGoDownOnMe>& t);

    pw::Color SkyColor() const { return _color; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    pw::Color _color = pw::Color::White();
    float _startY = 0.0f;
};

} // namespace pw::game
