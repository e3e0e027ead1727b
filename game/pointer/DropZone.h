#pragma once

#include "game/story/Navigator.h"
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw::game {

// A trigger that catches a thrown ragdoll once: the first limb tagged "Ragdoll" to enter moves
// the story one step on, swaps the panels' signifiers, ends the drag (the dragger object goes
// inactive), and DelaySpawnTime seconds later the ragdoll reappears at SpawnLocation in the new
// panel, flying on with the speed it came in with (at most 20 units per second, given as an
// impulse of ten times that velocity to the root limb). 1.5 s after the catch the fail-safe on
// FailSafeBitch starts watching the new position and puts the body back at
// FailSafeBitchDropPoint when it is not where it should be.
//
// Conventions of the ragdoll: RagdollMain's direct children are the limbs, child 0 is the root
// limb, and every limb has a Rigidbody2D.
class DropZone : public Component {
    PW_TYPE(DropZone)
public:
    // The dragger object, made inactive on landing (which ends every drag).
    Ref<Object> RagdollDragger;
    // Where the root limb is to reappear.
    Ref<Object> SpawnLocation;
    Ref<game::Navigator> Navigator;
    // The ragdoll's root object.
    Ref<Object> RagdollMain;
    // Seconds between landing and reappearing; default 0.4.
    float DelaySpawnTime = 0.4f;
    // The current panel's signifiers (made inactive on landing) and the next panel's (made active).
    Ref<Object> SignifierManager;
    Ref<Object> NextSignifierManager;
    // Optional: the previous panel's fail-safe object, made inactive on landing.
    Ref<Object> FailSafeBitchOld;
    // Carries the RagdollFailSafe that watches the new position.
    Ref<Object> FailSafeBitch;
    // Where the fail-safe puts the ragdoll back.
    Ref<Object> FailSafeBitchDropPoint;
    // Per-axis factor of the respawn shift; default (1, 0): the root limb comes to the spawn
    // location's x at unchanged height.
    Vec2 SpawnXY{1.0f, 0.0f};

    static void Describe(TypeBuilder<DropZone>& t);

    // The landing sequence.
    void InitSpawn();
    // The reappearance ("SpawnRagdoll", DelaySpawnTime after the landing).
    void SpawnRagdoll();
    // Puts the ragdoll back at the drop point and restarts the fail-safe.
    void FailSafeDropSpawn();

    bool IsHit() const { return _isHit; }
    Vec2 StoredVelocity() const { return _storedVelocity; }
    Vec3 SpawnPosition() const { return _spawnPos; }

    void OnTriggerEnter(Collider2D& other) override;

private:
    Routine DelayedFailSafe();
    void StopLimbs(Object& root);

    Vec2 _storedVelocity{0.0f};
    bool _isHit = false;
    Ref<Rigidbody2D> _ragdollRoot;
    Vec3 _spawnPos{0.0f};
};

} // namespace pw::game
