/*
 * Polls whether the player's collider touches this object's collider and asks the drop zone to
 * respawn it when it does not. OnFirstFrame looks up both colliders once, SetFlag starts the Check
 * routine, and the routine runs until a check finds them apart.
 */
#include "game/pointer/RagdollFailSafe.h"

#include "game/pointer/DropZone.h"
#include "platform/core/Log.h"

#include <cstdio>

namespace pw::game {

PW_COMPONENT(RagdollFailSafe, Component)

void RagdollFailSafe::Describe(TypeBuilder<RagdollFailSafe>& t) {
    t.Field("Player", &RagdollFailSafe::Player).Field("DropZone", &RagdollFailSafe::DropZone);
    t.Method("SetFlag", &RagdollFailSafe::SetFlag);
}

void RagdollFailSafe::OnFirstFrame() {
    _collider = Ref<Collider2D>(Get<Collider2D>());
    if (!_collider) {
        Log::Error("RagdollFailSafe on '" + GetObject().Path() + "' needs a 2D collider on its object");
    }
    Object* player = Player.Get();
    _playerCollider = Ref<Collider2D>(player != nullptr ? player->Get<Collider2D>() : nullptr);
    if (!_playerCollider) {
        Log::Error("RagdollFailSafe on '" + GetObject().Path() +
                   "': Player must be set and have a 2D collider");
    }
}

void RagdollFailSafe::SetFlag() {
    _flag = true;
    StartRoutine(Check());
}

Routine RagdollFailSafe::Check() {
    while (_flag) {
        // Waiting first gives the ragdoll a second to reach the area before the first check.
        co_await WaitSeconds(1.0);
        Collider2D* own = _collider.Get();
        Collider2D* player = _playerCollider.Get();
        if (own == nullptr || player == nullptr) {
            // A missing collider decides nothing: the loop goes on and looks again a second later.
            continue;
        }
        if (own->IsTouching(*player)) {
            continue;
        }
        Log::Info("bounds:" + own->Bounds().ToString());
        Vec3 p = Player->Position();
        char text[64];
        std::snprintf(text, sizeof text, "(%.2f, %.2f)", p.x, p.y);
        Log::Info(std::string("playerpos") + text);
        if (game::DropZone* zone = DropZone.Get()) {
            zone->FailSafeDropSpawn();
        } else {
            Log::Error("RagdollFailSafe on '" + GetObject().Path() + "': DropZone is not set");
        }
        // Cleared after the drop zone call, so checking resumes with a SetFlag that comes later
        // than this line; one made inside the call would have its flag cleared here.
        _flag = false;
    }
}

} // namespace pw::game
