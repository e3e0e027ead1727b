/*
 * Works out what the canvas groups on an object and its ancestors add up to. The three queries
 * walk upwards through EachGroup with their own visitor and store nothing, so a changed group
 * counts at the next call. Without an enabled group the answers are alpha 1, rays blocked and
 * interactable.
 */
#include "platform/ui/CanvasGroup.h"

namespace pw {

PW_COMPONENT(CanvasGroup, Component)

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("Alpha", &CanvasGroup::Alpha);
    t.Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts);
    t.Field("Interactable", &CanvasGroup::Interactable);
    t.Field("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups);
    t.Method("SetAlpha", &CanvasGroup::SetAlpha);
}

namespace {

// Visits the enabled groups from the object upwards until one ignores its parents; stops
// early when visit returns false.
template <class Fn> void EachGroup(const Object& object, Fn visit) {
    for (const Object* o = &object; o != nullptr; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* group : o->GetAll<CanvasGroup>()) {
            if (!group->IsEnabled()) {
                continue;
            }
            if (!visit(*group)) {
                return;
            }
            // Only noted here, so other groups on the same object still count before the walk
            // ends.
            stop = stop || group->IgnoreParentGroups;
        }
        if (stop) {
            return;
        }
    }
}

} // namespace

float CanvasGroup::EffectiveAlpha(const Object& object) {
    float alpha = 1.0f;
    EachGroup(object, [&](CanvasGroup& g) {
        alpha *= g.Alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::BlocksRaysAt(const Object& object) {
    bool blocks = true;
    EachGroup(object, [&](CanvasGroup& g) {
        blocks = g.BlocksRaycasts;
        // Returning false ends the walk at the first group that says no, so a group further up
        // cannot overwrite it.
        return blocks;
    });
    return blocks;
}

bool CanvasGroup::InteractableAt(const Object& object) {
    bool interactable = true;
    EachGroup(object, [&](CanvasGroup& g) {
        interactable = g.Interactable;
        return interactable;
    });
    return interactable;
}

} // namespace pw
