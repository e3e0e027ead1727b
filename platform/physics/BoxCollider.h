#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ray.h"

namespace pw {

class Physics2D;

// A 3D box that only pointer rays hit (dialogue bubbles' click areas, path choices); it takes no
// part in the simulation. Size and Center are in the object's local space; the component's
// enabled flag switches it on and off.
class BoxCollider : public Component {
    PW_TYPE(BoxCollider)
public:
    bool IsBehaviour() const override { return false; }
    Vec3 Size{1.0f, 1.0f, 1.0f};
    Vec3 Center{0.0f};

    static void Describe(TypeBuilder<BoxCollider>& t);

    // Distance along the ray to the box's surface (0 when the origin is inside); false on a miss.
    bool Intersect(const Ray& ray, float& distance) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Physics2D* _physics = nullptr;
};

} // namespace pw
