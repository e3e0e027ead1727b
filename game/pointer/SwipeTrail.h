#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Component.h"

namespace pw::game {

// Draws a trail object that follows the pointer during a swipe, on a plane through this
// object's position that faces the main camera. Each press makes a new trail (a child of this
// object); a release less than 0.1 world units from where the swipe began removes its trail (a
// tap leaves none), a longer swipe's trail stays.
class SwipeTrail : public Component {
    PW_TYPE(SwipeTrail)
public:
    AssetRef<Template> TrailTemplate;

    static void Describe(TypeBuilder<SwipeTrail>& t);

    Object* CurrentTrail() const { return _thisTrail.Get(); }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // Where the main camera's ray through the screen point meets the plane in front of it.
    bool PointOnPlane(Vec2 screen, Vec3& out);

    Ref<Object> _thisTrail;
    Vec3 _startPos{0.0f};
    Vec3 _planePoint{0.0f};
    Vec3 _planeNormal{0.0f, 0.0f, -1.0f};
    bool _reported = false;
};

} // namespace pw::game
