#pragma once

#include "platform/core/Component.h"

namespace pw {
class UIRect;
}

namespace pw::game {

// Slides a UI element in when it is shown: at creation it is put at Position, and each time it
// is enabled it waits Delay seconds and then moves to its designed place over one second.
// (At the first enable both starts run; they move to the same place.)
class MoveOnAwake : public Component {
    PW_TYPE(MoveOnAwake)
public:
    // The anchored position the element starts from (x and y are used).
    Vec3 Position{0.0f};
    // Seconds of game time before the slide starts.
    float Delay = 0.0f;

    static void Describe(TypeBuilder<MoveOnAwake>& t);

    void OnCreate() override;
    void OnEnable() override;
    // Takes the element's present anchored position as the place it slides to.
    void OnValidate() override;

    Vec3 InitialPosition() const { return _initPos; }

private:
    Routine SlideIn();

    // The element's designed anchored position, kept with the scene data.
    Vec3 _initPos{0.0f};
    Ref<UIRect> _rectTransform;
};

} // namespace pw::game
