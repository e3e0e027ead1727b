/*
 * Builds a continuous row by measuring the last piece's far edge each frame and spawning at most
 * one new piece when there is room. The new piece is first placed at the spawner, then shifted to
 * leave the exact gap.
 */
#include "game/minigames/runner/DistanceSpawner.h"

#include "platform/core/Random.h"
#include "platform/toolkit/ObjectBounds.h"

namespace pw::game {

PW_COMPONENT(DistanceSpawner, Spawner)

void DistanceSpawner::Describe(TypeBuilder<DistanceSpawner>& t) {
    t.Field("MinimumGap", &DistanceSpawner::MinimumGap)
        .Field("MaximumGap", &DistanceSpawner::MaximumGap)
        .Field("StartingObject", &DistanceSpawner::StartingObject);
}

Object* DistanceSpawner::Previous() const {
    // An inactive piece no longer counts as the row's end; with no active piece at all, OnFrame
    // spawns at once, unshifted.
    if (Object* last = _last.Get(); last != nullptr && last->ActiveInHierarchy()) {
        return last;
    }
    if (Object* start = StartingObject.Get(); start != nullptr && start->ActiveInHierarchy()) {
        return start;
    }
    return nullptr;
}

void DistanceSpawner::OnFrame() {
    float spawnerX = GetObject().Position().x;
    Object* previous = Previous();
    float edge = 0.0f;
    if (previous != nullptr) {
        edge = toolkit::ObjectBounds::Of(*previous).Max().x;
        // With the spawner at 20 and a gap of 3, an edge at 18 waits (21 > 20) and an edge at 17
        // spawns.
        if (edge + _gap > spawnerX) {
            return;
        }
    }
    Object* next = Spawn(GetObject().Position());
    if (next == nullptr) {
        return;
    }
    if (previous != nullptr) {
        // Butt the new piece against the previous one.
        float shift = edge + _gap - toolkit::ObjectBounds::Of(*next).Min().x;
        next->SetPosition(next->Position() + Vec3(shift, 0.0f, 0.0f));
    }
    _last = Ref<Object>(next);
    // Drawn once per piece, so the wait test and the shift use the same gap.
    _gap = Random::Range(MinimumGap.x, MaximumGap.x);
}

} // namespace pw::game
