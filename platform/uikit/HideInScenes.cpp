/*
 * Switches the active state of the Targets by whether the active scene's name is among Scenes.
 */
#include "platform/uikit/HideInScenes.h"

#include "platform/core/World.h"

#include <algorithm>

namespace pw {

PW_COMPONENT(HideInScenes, Component)

void HideInScenes::Describe(TypeBuilder<HideInScenes>& t) {
    t.Field("Scenes", &HideInScenes::Scenes)
        .As(FieldRole::NamesScene())
        .Field("Targets", &HideInScenes::Targets);
}

bool HideInScenes::HidesNow() const {
    Scene* active = GetWorld().Scenes().Active();
    // With no active scene the answer is false, so the targets show.
    return active != nullptr && std::find(Scenes.begin(), Scenes.end(), active->Name()) != Scenes.end();
}

void HideInScenes::Apply() {
    bool show = !HidesNow();
    for (const Ref<Object>& target : Targets) {
        // Comparing with ActiveSelf first avoids setting an unchanged state every frame.
        if (Object* o = target.Get(); o != nullptr && o->ActiveSelf() != show) {
            o->SetActive(show);
        }
    }
}

} // namespace pw
