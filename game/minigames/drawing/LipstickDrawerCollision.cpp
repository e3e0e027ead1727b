/*
 * Turns trigger contacts with colliders tagged "Obstacle" into the game handler's CanDraw flag:
 * entering one sets it, leaving one clears it. LiptickGameHandler reads the flag in its physics
 * step to decide whether a step of painting counts.
 */
#include "game/minigames/drawing/LipstickDrawerCollision.h"

#include "game/minigames/drawing/LiptickGameHandler.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"

namespace pw::game {

PW_COMPONENT(LipstickDrawerCollision, Component)

void LipstickDrawerCollision::Describe(TypeBuilder<LipstickDrawerCollision>& t) {
    t.Field("GameHandler", &LipstickDrawerCollision::GameHandler);
}

void LipstickDrawerCollision::OnTriggerEnter(Collider2D& other) {
    if (other.GetObject().CompareTag("Obstacle")) {
        CanDraw(true);
    }
}

void LipstickDrawerCollision::OnTriggerExit(Collider2D& other) {
    if (other.GetObject().CompareTag("Obstacle")) {
        CanDraw(false);
    }
}

void LipstickDrawerCollision::CanDraw(bool state) {
    if (LiptickGameHandler* handler = GameHandler.Get()) {
        handler->CanDraw = state;
    } else if (!_reported) {
        Log::Error("LipstickDrawerCollision on '" + GetObject().Path() + "': GameHandler is not set");
        // Later contacts stay quiet while the handler is still unset.
        _reported = true;
    }
}

} // namespace pw::game
