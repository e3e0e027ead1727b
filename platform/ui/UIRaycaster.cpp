/*
 * Finds the UI objects under a screen point and reports them front to back as pointer hits. Active
 * root canvases are laid out and walked in drawing order, and the list is reversed so that the
 * last drawn comes first. A graphic's object is then mapped to the object that receives the
 * pointer. Objects drawn on top are set aside during the walk and walked after the rest.
 */
#include "platform/ui/UIRaycaster.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <algorithm>

namespace pw {

UIRaycaster::UIRaycaster(World& world) : _world(world) {
    Priority = UIPriority;
    world.Get<PointerDispatcher>().AddRaycaster(this);
}

namespace {

// start is true for the object a walk begins at. Without it an object from onTop would be deferred
// again on its own walk, and the loop in GraphicsAt would never end.
void Collect(Canvas& canvas, Object& object, Vec2 screen, std::vector<Object*>& out,
             std::vector<Object*>& onTop, bool start = false) {
    if (!object.ActiveSelf()) {
        return;
    }
    if (!start && Canvas::DrawsOnTop(object)) {
        onTop.push_back(&object); // drawn last, so collected last
        return;
    }
    // The group's own object is left out too, since this runs before its graphics are tested.
    for (CanvasGroup* group : object.GetAll<CanvasGroup>()) {
        if (group->IsEnabled() && !group->BlocksRaycasts) {
            return; // rays pass through everything below
        }
    }
    for (Graphic* graphic : object.GetAll<Graphic>()) {
        if (!graphic->IsEnabled() || !graphic->RaycastTarget) {
            continue;
        }
        Vec2 local;
        if (canvas.ScreenToLocal(object, screen, nullptr, local) && graphic->HitsLocalPoint(local)) {
            out.push_back(&object);
            break;
        }
    }
    // Clipping is tested after the scroll view's own graphics, so those can be hit outside the
    // viewport. When no viewport rectangle is available the children are walked unclipped.
    if (auto* scroll = object.Get<ScrollView>();
        scroll != nullptr && scroll->IsEnabled() && scroll->ClipContent) {
        Vec4 view;
        if (scroll->ViewportScreenRect(view) &&
            !(screen.x >= view.x && screen.y >= view.y && screen.x <= view.x + view.z &&
              screen.y <= view.y + view.w)) {
            return; // the content outside the viewport is hidden, and so not hit
        }
    }
    for (const auto& child : object.Children()) {
        Collect(canvas, *child, screen, out, onTop);
    }
}

bool IsPassive(const Component& c) {
    // Types are compared by identity, so a class derived from Image or Text is not passive and can
    // be a target.
    const TypeInfo& type = c.GetType();
    static const TypeInfo* passive[] = {&UIRect::StaticType(),           &Canvas::StaticType(),
                                        &CanvasGroup::StaticType(),      &Image::StaticType(),
                                        &RawImage::StaticType(),         &Text::StaticType(),
                                        &RichText::StaticType(),         &VerticalLayoutGroup::StaticType(),
                                        &GridLayoutGroup::StaticType(),  &HorizontalLayoutGroup::StaticType(),
                                        &ContentSizeFitter::StaticType()};
    for (const TypeInfo* p : passive) {
        if (&type == p) {
            return true;
        }
    }
    return type.Name == "LocalizedText";
}

} // namespace

std::vector<Object*> UIRaycaster::GraphicsAt(Canvas& canvas, Vec2 screenPosition) {
    canvas.UpdateLayout();
    std::vector<Object*> out;
    std::vector<Object*> onTop;
    Collect(canvas, canvas.GetObject(), screenPosition, out, onTop, true);
    // Indexed because Collect can append to onTop while the loop runs: an object drawn on top may
    // contain further ones.
    for (std::size_t i = 0; i < onTop.size(); ++i) {
        Collect(canvas, *onTop[i], screenPosition, out, onTop, true);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

Object* UIRaycaster::TargetFor(Object& hit, const Canvas& canvas) {
    for (Object* o = &hit; o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (!c->IsDestroyed() && c->IsEnabled() && !IsPassive(*c)) {
                return o;
            }
        }
        if (o == &canvas.GetObject()) {
            break;
        }
    }
    return &hit;
}

void UIRaycaster::Raycast(Vec2 screenPosition, std::vector<PointerHit>& hits) {
    std::vector<Canvas*> screen;
    std::vector<Canvas*> world;
    for (Canvas* canvas : _world.FindAll<Canvas>()) {
        // Nested canvases are skipped because the walk of their root canvas covers their objects.
        if (canvas->IsActiveAndEnabled() && canvas->RootCanvas() == canvas) {
            (canvas->IsScreenSpace() ? screen : world).push_back(canvas);
        }
    }
    // Later canvases draw on top of earlier ones of the same order.
    std::reverse(screen.begin(), screen.end());
    // Stability keeps the reversed order among equals: A (order 5), B (0) and C (0), found in that
    // order, become C, B, A and then A, C, B.
    std::stable_sort(screen.begin(), screen.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder > b->SortingOrder; });
    auto add = [&](Canvas& canvas) {
        for (Object* object : GraphicsAt(canvas, screenPosition)) {
            PointerHit hit;
            hit.Target = TargetFor(*object, canvas);
            hit.WorldPosition = object->Position();
            hits.push_back(hit);
        }
    };
    for (Canvas* canvas : screen) {
        add(*canvas);
    }
    for (Canvas* canvas : world) {
        add(*canvas);
    }
}

} // namespace pw
