/*
 * Works out an object's world box from its renderer, else its collider, else its position.
 * GetBounds keeps the two component pointers between calls while Of looks them up each time, and
 * both leave the choice to From.
 */
#include "platform/toolkit/ObjectBounds.h"

#include "platform/physics/Collider2D.h"
#include "platform/render/MaterialRenderer.h"

namespace pw::toolkit {

PW_COMPONENT(ObjectBounds, Component)

BoxBounds ObjectBounds::GetBounds() const {
    const Object& object = GetObject();
    // Only the pointers are cached, nulls included. From tests the enabled state on every call, so
    // toggling a component needs no new lookup.
    if (!_found || _foundAtVersion != object.ComponentsVersion()) {
        _renderer = object.Get<MaterialRenderer>();
        _collider = object.Get<Collider2D>();
        _foundAtVersion = object.ComponentsVersion();
        _found = true;
    }
    return From(object, _renderer, _collider);
}

BoxBounds ObjectBounds::Of(const Object& object) {
    return From(object, object.Get<MaterialRenderer>(), object.Get<Collider2D>());
}

BoxBounds ObjectBounds::From(const Object& object, MaterialRenderer* renderer, Collider2D* collider) {
    if (renderer != nullptr && renderer->IsEnabled()) {
        MaterialRenderer::Bounds b = renderer->GetBounds();
        return BoxBounds{b.Center(), b.Size() * 0.5f};
    }
    if (collider != nullptr && collider->IsActiveAndEnabled()) {
        Bounds2D b = collider->Bounds();
        Vec2 c = b.Center();
        Vec2 e = b.Extents();
        // The box is flat in z, so two such boxes at different depths never intersect.
        return BoxBounds{Vec3(c, object.Position().z), Vec3(e, 0.0f)};
    }
    return BoxBounds{object.Position(), Vec3(0.0f)};
}

} // namespace pw::toolkit
