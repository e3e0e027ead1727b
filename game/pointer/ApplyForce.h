#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {
class Rigidbody2D;
}

namespace pw::game {

// A constant push: StartForce(v) adds force v to the own body on every physics step until
// StartForce((0, 0)) or disabling stops every push of this component. Pushes started one after
// another run side by side.
class ApplyForce : public Component {
    PW_TYPE(ApplyForce)
public:
    static void Describe(TypeBuilder<ApplyForce>& t);

    void StartForce(Vec2 v);
    int RunningPushes() const { return _running; }

    void OnFirstFrame() override;
    void OnDisable() override;

private:
    Routine Push(Vec2 force);
    Ref<Rigidbody2D> _rb;
    bool _runForce = false;
    int _running = 0;
};

} // namespace pw::game
