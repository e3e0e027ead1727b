#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Component.h"

namespace pw::toolkit {

// The base of pick-ups: when a collider tagged "Player" enters its trigger, it clones its effect
// at its own position, calls Picked, and leaves play (back to its pool when it is poolable).
class Pickable : public Component {
    PW_TYPE(Pickable)
public:
    // Cloned where the pick-up was picked; optional.
    AssetRef<Template> PickEffect;

    static void Describe(TypeBuilder<Pickable>& t);

    // What the pick-up does; nothing by default.
    virtual void Picked() {}

    void OnTriggerEnter(Collider2D& other) override;
};

} // namespace pw::toolkit
