/*
 * Takes an object from the pooler beside it and prepares it for play. Spawn first asks CanSpawn,
 * then fetches, scales, places and turns the object before activating it, and finally notifies it
 * and its children. Derived spawners call Spawn and must expect nullptr, which covers a closed
 * gate, a missing pooler, no pooled object and an object that cannot be pooled.
 */
#include "game/minigames/runner/Spawner.h"

#include "game/minigames/runner/ReactivateOnSpawn.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/toolkit/ObjectPooler.h"
#include "platform/toolkit/PoolableObject.h"
#include "platform/toolkit/RunManager.h"

namespace pw::game {

PW_COMPONENT(Spawner, Component)

void Spawner::Describe(TypeBuilder<Spawner>& t) {
    t.Field("MinimumSize", &Spawner::MinimumSize)
        .Field("MaximumSize", &Spawner::MaximumSize)
        .Field("PreserveRatio", &Spawner::PreserveRatio)
        .Field("MinimumRotation", &Spawner::MinimumRotation)
        .Field("MaximumRotation", &Spawner::MaximumRotation)
        .Field("Spawning", &Spawner::Spawning)
        .Field("OnlySpawnWhileGameInProgress", &Spawner::OnlySpawnWhileGameInProgress)
        .Field("InitialDelay", &Spawner::InitialDelay);
}

void Spawner::OnCreate() {
    _objectPooler = Ref<toolkit::ObjectPooler>(Get<toolkit::ObjectPooler>());
    if (!_objectPooler) {
        Log::Error("Spawner on '" + GetObject().Path() +
                   "': no object pooler on the same object; nothing spawns");
    }
    // InitialDelay counts from here in game time: created at 10 with a delay of 3, the spawner can
    // first spawn at 13.
    _startTime = GetWorld().GetTime().GameTime;
}

toolkit::ObjectPooler* Spawner::Pooler() const {
    return _objectPooler.Get();
}

bool Spawner::CanSpawn() const {
    if (OnlySpawnWhileGameInProgress) {
        toolkit::RunManager* run = toolkit::RunManager::Instance();
        // A missing run manager counts as a run that is not in progress.
        if (run == nullptr || run->Status() != toolkit::RunStatus::GameInProgress) {
            return false;
        }
    }
    return Spawning && GetWorld().GetTime().GameTime - _startTime >= InitialDelay;
}

Object* Spawner::Spawn(Vec3 spawnPosition, bool triggerObjectActivation) {
    if (!CanSpawn()) {
        return nullptr;
    }
    toolkit::ObjectPooler* pooler = _objectPooler.Get();
    Object* next = pooler != nullptr ? pooler->GetPooledObject() : nullptr;
    if (next == nullptr) {
        return nullptr;
    }
    if (PreserveRatio) {
        // One draw serves all three axes, so the proportions stay equal; the other branch draws
        // each axis on its own.
        float s = Random::Range(MinimumSize.x, MaximumSize.x);
        next->SetLocalScale(Vec3(s));
    } else {
        next->SetLocalScale(Vec3(Random::Range(MinimumSize.x, MaximumSize.x),
                                 Random::Range(MinimumSize.y, MaximumSize.y),
                                 Random::Range(MinimumSize.z, MaximumSize.z)));
    }
    auto* poolable = next->Get<toolkit::PoolableObject>();
    if (poolable == nullptr) {
        Log::Error(GetObject().Name() +
                   " is trying to spawn objects that don't have a PoolableObject component.");
        // The object has its new scale by now but was neither placed nor activated here.
        return nullptr;
    }
    next->SetPosition(spawnPosition);
    next->SetEulerAngles(Vec3(Random::Range(MinimumRotation.x, MaximumRotation.x),
                              Random::Range(MinimumRotation.y, MaximumRotation.y),
                              Random::Range(MinimumRotation.z, MaximumRotation.z)));
    // Activation comes after placement because enabling can depend on the position:
    // RepositionOnStart2D casts its ray from there.
    next->SetActive(true);
    if (triggerObjectActivation) {
        poolable->TriggerOnSpawnComplete();
        // Direct children only; a ReactivateOnSpawn deeper in the hierarchy is not reached.
        for (const auto& child : next->Children()) {
            if (auto* reactivate = child->Get<ReactivateOnSpawn>()) {
                reactivate->Reactivate();
            }
        }
    }
    return next;
}

} // namespace pw::game
