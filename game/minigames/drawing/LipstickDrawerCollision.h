#pragma once

#include "platform/core/Component.h"

namespace pw::game {

class LiptickGameHandler;

// On the lipstick, with a 2D trigger at its tip: tells the game whether the tip is over the
// lips (a collider tagged "Obstacle").
class LipstickDrawerCollision : public Component {
    PW_TYPE(LipstickDrawerCollision)
public:
    Ref<LiptickGameHandler> GameHandler;

    static void Describe(TypeBuilder<LipstickDrawerCollision>& t);

    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

private:
    void CanDraw(bool state);
    bool _reported = false;
};

} // namespace pw::game
