#pragma once

#include "platform/core/World.h"
#include "platform/input/PointerDispatcher.h"

#include <vector>

namespace pw {

class Canvas;

// The pointer ray into UI, registered with the pointer dispatcher ahead of the scene's
// colliders (made when the first canvas is enabled). Screen canvases are asked first, the
// highest SortingOrder first (of equal ones, the one drawn later), then world canvases through
// the main camera. Within a canvas the topmost graphic comes first (reverse drawing order);
// a graphic counts when it is active, enabled, a raycast target, not under a canvas group that
// lets rays through, inside the viewports of the scroll views above it, and under the point.
//
// The hit's target is the first object from the graphic upwards (within the canvas) that holds
// a component other than the UI's passive parts (rectangles, images, texts, groups, layout),
// so that a press on a button's label reaches the button; without one, the graphic's object.
class UIRaycaster : public Service, public PointerRaycaster {
public:
    static constexpr int ServicePriority = 210;

    static constexpr int UIPriority = 100;

    explicit UIRaycaster(World& world);

    void Raycast(Vec2 screenPosition, std::vector<PointerHit>& hits) override;
    // The same walk for one canvas, topmost first, without choosing targets.
    static std::vector<Object*> GraphicsAt(Canvas& canvas, Vec2 screenPosition);
    // The object that receives the messages of a hit on a graphic's object.
    static Object* TargetFor(Object& hit, const Canvas& canvas);

private:
    World& _world;
};

} // namespace pw
