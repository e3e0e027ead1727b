/*
 * Turns the car's trigger and contact callbacks into calls on the game handler, which keeps the
 * score and the crash count.
 */
#include "game/minigames/car/CarGamePlayer.h"

#include "game/minigames/car/MoveCollectable.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contact.h"
#include "platform/tween/TransformTweens.h"

namespace pw::game {

PW_COMPONENT(CarGamePlayer, Component)

void CarGamePlayer::Describe(TypeBuilder<CarGamePlayer>& t) {
    t.Field("_gameHandler", &CarGamePlayer::_gameHandler);
}

void CarGamePlayer::OnFirstFrame() {
    if (GetObject().ChildCount() > 0) {
        // Shaking the child leaves this object's own position alone; -1 repeats the shake without
        // end.
        tween::ShakePosition(*GetObject().Child(0), 10.0f, 0.05f, 10.0f, 90.0f, false, false).SetLoops(-1);
    }
}

CarGameHandler* CarGamePlayer::Handler() {
    CarGameHandler* handler = _gameHandler.Get();
    if (handler == nullptr && !_reported) {
        Log::Error("CarGamePlayer on '" + GetObject().Path() + "': _gameHandler is not set");
        _reported = true;
    }
    return handler;
}

void CarGamePlayer::OnTriggerEnter(Collider2D& other) {
    if (!other.GetObject().CompareTag("Grabbable")) {
        return;
    }
    auto* heart = other.GetObject().Get<MoveCollectable>();
    if (heart == nullptr) {
        return;
    }
    heart->ResetObject();
    // ResetObject does not change IsActive, so the flag can be read after it. Once the level's
    // traffic is switched off, a touched heart is hidden and scores nothing.
    if (heart->IsActive) {
        if (CarGameHandler* handler = Handler()) {
            handler->AddScore();
        }
    }
}

void CarGamePlayer::OnContactEnter(const Contact& contact) {
    Object* other = contact.GetObject();
    if (other != nullptr && other->CompareTag("Obstacle")) {
        if (CarGameHandler* handler = Handler()) {
            // Bumps are not filtered here; the handler decides which of them count as crashes.
            handler->OnObstacleHit();
        }
    }
}

} // namespace pw::game
