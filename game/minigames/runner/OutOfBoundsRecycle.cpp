/*
 * Checks each frame whether the object has left the level's recycle area and, if so, hands it back
 * to its pool. The level manager makes the decision from the bounds that the pooled object
 * reports; without a manager nothing happens.
 */
#include "game/minigames/runner/OutOfBoundsRecycle.h"

#include "game/minigames/runner/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/toolkit/PoolableObject.h"

namespace pw::game {

PW_COMPONENT(OutOfBoundsRecycle, Component)

void OutOfBoundsRecycle::Describe(TypeBuilder<OutOfBoundsRecycle>& t) {
    t.Field("DestroyDistanceBehindBounds", &OutOfBoundsRecycle::DestroyDistanceBehindBounds);
}

void OutOfBoundsRecycle::OnFrame() {
    LevelManager* level = LevelManager::Instance();
    if (level == nullptr) {
        return;
    }
    // The lookup repeats while the reference is empty, so a component added later is still picked
    // up; the flag keeps the error to one line.
    if (!_poolable) {
        _poolable = Ref<toolkit::PoolableObject>(Get<toolkit::PoolableObject>());
    }
    toolkit::PoolableObject* poolable = _poolable.Get();
    if (poolable == nullptr) {
        if (!_warned) {
            _warned = true;
            Log::Error("OutOfBoundsRecycle on '" + GetObject().Path() +
                       "': the object has no PoolableObject component; it is never recycled");
        }
        return;
    }
    if (level->CheckRecycleCondition(poolable->GetBounds(), DestroyDistanceBehindBounds)) {
        poolable->ReturnToPool();
    }
}

} // namespace pw::game
