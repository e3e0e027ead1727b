/*
 * Works out an object's box from the first usable source: an enabled renderer, then an active
 * collider, then the bare position.
 */
#include "platform/toolkit/ObjectBounds.h"

#include "platform/physics/Collider2D.h"
#include "platform/render/MaterialRenderer.h"

namespace pw::toolkit {

PW_COMPONENT(ObjectBounds, Component)

BoxBounds ObjectBounds::GetBounds() const {
    return Of(GetObject());
}

BoxBounds ObjectBounds::Of(const Object& object) {
    if (auto* renderer = object.Get<MaterialRenderer>(); renderer != nullptr && renderer->IsEnabled()) {
        MaterialRenderer::Bounds b = renderer->GetBounds();
        // BoxBounds holds half sizes: a width of 4 becomes an extent of 2.
        return BoxBounds{b.Center(), b.Size() * 0.5f};
    }
    if (auto* collider = object.Get<Collider2D>(); collider != nullptr && collider->IsActiveAndEnabled()) {
        Bounds2D b = collider->Bounds();
        Vec2 c = b.Center();
        Vec2 e = b.Extents();
        // The 2D box takes the object's z and has no depth.
        return BoxBounds{Vec3(c, object.Position().z), Vec3(e, 0.0f)};
    }
    return BoxBounds{object.Position(), Vec3(0.0f)};
}

} // namespace pw::toolkit
