/*
 * Keeps a copy of a template on the ground under a flying object. The first frame creates the copy
 * as a child and stores its scale; each later frame casts a ray down and derives place, sideways
 * shift and size from the height. Without a copy the frames do nothing.
 */
#include "game/minigames/runner/Shadow.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/MaterialRenderer.h"
#include "platform/toolkit/DebugRayCast.h"

#include <cmath>

namespace pw::game {

PW_COMPONENT(Shadow, Component)

void Shadow::Describe(TypeBuilder<Shadow>& t) {
    t.Field("ShadowTemplate", &Shadow::ShadowTemplate)
        .Field("GroundMask", &Shadow::GroundMask)
        .Field("_rayLength", &Shadow::_rayLength)
        .Field("ShadowOffset", &Shadow::ShadowOffset)
        .Field("MaximumVerticalDistance", &Shadow::MaximumVerticalDistance)
        .Field("ShadowMaxHorizontalDistance", &Shadow::ShadowMaxHorizontalDistance);
}

RayHit2D Shadow::Cast() {
    if (GroundMask == 0) {
        return {};
    }
    Vec3 p = GetObject().Position();
    return toolkit::DebugRayCast(GetWorld(), Vec2(p), Vec2(0.0f, -1.0f), _rayLength, GroundMask,
                                 Color{1.0f, 0.0f, 0.0f, 1.0f});
}

void Shadow::OnFirstFrame() {
    _hit = Cast();
    if (!ShadowTemplate) {
        Log::Error("Shadow on '" + GetObject().Path() + "': ShadowTemplate is not set");
    } else {
        Vec3 at = _hit ? Vec3(_hit.Point, 0.0f) : GetObject().Position();
        Object* shadow = GetWorld().Clone(*ShadowTemplate, at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (shadow != nullptr) {
            shadow->SetParent(&GetObject(), true);
            // Read after parenting, because the scale set each frame is also relative to the
            // parent.
            _initialScale = shadow->LocalScale();
            _shadow = Ref<Object>(shadow);
        }
    }
    _boxCollider = Ref<BoxCollider2D>(Get<BoxCollider2D>());
}

void Shadow::OnFrame() {
    Object* shadow = _shadow.Get();
    if (shadow == nullptr) {
        return;
    }
    _hit = Cast();
    auto* renderer = shadow->Get<MaterialRenderer>();
    // Just the renderer is switched off; the shadow object stays, so the next hit can show it
    // again.
    if (!_hit) {
        if (renderer != nullptr) {
            renderer->SetEnabled(false);
        }
        return;
    }
    if (renderer != nullptr) {
        renderer->SetEnabled(true);
    }
    Vec3 position = Vec3(_hit.Point, 0.0f) + ShadowOffset;
    // Negative while the ground lies below the object, which is why the later steps use absolute
    // values.
    float h = position.y - GetObject().Position().y;
    if (BoxCollider2D* box = _boxCollider.Get()) {
        h += box->Size.y * 0.5f + box->Offset.y;
    }
    // |MaximumVerticalDistance / h| grows without end at h = 0: no shift there.
    float divisor = h != 0.0f ? std::fabs(MaximumVerticalDistance / h) : INFINITY;
    // At h = -5 with the default distances the divisor is |10 / -5| = 2 and the shift -3 / 2 =
    // -1.5 units.
    _shadowOffsetBasedOnHeight =
        Vec3(std::isinf(divisor) ? 0.0f : ShadowMaxHorizontalDistance / divisor, 0.0f, 0.0f);
    shadow->SetPosition(position + _shadowOffsetBasedOnHeight);
    // Set anew each frame, so the shadow does not turn with its parent.
    shadow->SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // For an initial scale of 1 the size is 1 at h = 0 and 1 / (2.5 + 1), about 0.29, at h = -5.
    shadow->SetLocalScale(_initialScale / (std::fabs(h * 0.5f) + _initialScale.x));
}

} // namespace pw::game
