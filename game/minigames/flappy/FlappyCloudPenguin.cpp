/*
 * Puts a pooled object at a random height each time its spawn completes. Enabling registers Place
 * as the spawn listener and disabling removes it, so the two must stay paired. Without a
 * PoolableObject no listener is added, and Place runs only when called from elsewhere.
 */
#include "game/minigames/flappy/FlappyCloudPenguin.h"

#include "platform/core/Random.h"
#include "platform/render/MaterialRenderer.h"
#include "platform/toolkit/PoolableObject.h"

namespace pw::game {

PW_COMPONENT(FlappyCloudPenguin, Component)

void FlappyCloudPenguin::Describe(TypeBuilder<FlappyCloudPenguin>& t) {
    t.Field("SkyBottomY", &FlappyCloudPenguin::SkyBottomY).Field("SkyTopY", &FlappyCloudPenguin::SkyTopY);
    t.Method("Place", &FlappyCloudPenguin::Place);
}

void FlappyCloudPenguin::OnFirstFrame() {
    _middleY = (SkyBottomY + SkyTopY) * 0.5f;
}

void FlappyCloudPenguin::OnEnable() {
    // The middle is needed before the first frame when the spawner places the object at once.
    _middleY = (SkyBottomY + SkyTopY) * 0.5f;
    auto* poolable = Get<toolkit::PoolableObject>();
    if (poolable == nullptr) {
        return;
    }
    _poolable = Ref<toolkit::PoolableObject>(poolable);
    _listener = poolable->AddSpawnCompleteListener([this] { Place(); });
}

void FlappyCloudPenguin::OnDisable() {
    if (toolkit::PoolableObject* poolable = _poolable.Get()) {
        poolable->RemoveSpawnCompleteListener(_listener);
    }
    _listener = 0;
}

void FlappyCloudPenguin::Place() {
    if (!_renderer) {
        _renderer = Ref<MaterialRenderer>(GetObject().GetInChildren<MaterialRenderer>(true));
    }
    MaterialRenderer* renderer = _renderer.Get();
    if (renderer == nullptr) {
        return;
    }
    MaterialRenderer::Bounds bounds = renderer->GetBounds();
    float height = bounds.Size().y;
    // The bounds are in order only for a height above 3; a height of 8 gives a depth from 1 to 6.
    float r = Random::Range(1.0f, height - 2.0f);
    Object& target = renderer->GetObject();
    Vec3 p = GetObject().Position();
    if (bounds.Center().y > _middleY) {
        // Both branches set the scale, because a reused object may still carry the flip of its
        // last placement.
        target.SetLocalScale(_oddVector);
        // For a renderer centred on the object, height 8 and r 3 give y = 5 + 4 - 3 = 6: it spans
        // 10 down to 2 and so reaches 3 units below SkyTopY.
        p.y = SkyTopY + height * 0.5f - r;
    } else {
        target.SetLocalScale(Vec3(1.0f));
        p.y = SkyBottomY - height * 0.5f + r;
    }
    p.z = 0.0f;
    GetObject().SetPosition(p);
}

} // namespace pw::game
