#pragma once

#include "platform/core/Component.h"
#include "platform/uikit/GameEvents.h"

#include <string>

namespace pw {
class UIRect;
}

namespace pw::game {

// Slides a UI element out when the game event GameEvent is sent (or Move is called): after
// Delay seconds it moves to Position over four seconds. While enabled it logs every game event
// it hears.
class MoveOutOnEvent : public Component {
    PW_TYPE(MoveOutOnEvent)
public:
    // The game-event name that starts the slide (compared exactly).
    std::string GameEvent;
    // The anchored position moved to (x and y are used).
    Vec3 Position{0.0f};
    // Seconds of game time before the slide starts.
    float Delay = 0.0f;

    static void Describe(TypeBuilder<MoveOutOnEvent>& t);

    // Starts the slide-out now.
    void Move();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine SlideOut();
    void OnGameEvent(const std::string& name);

    Ref<UIRect> _rectTransform;
    GameEventSubscription _listening;
};

} // namespace pw::game
