/*
 * Switches the behaviours of one object on and off as a camera's enabled state changes. OnCreate
 * turns them off, OnFirstFrame settles which camera to follow, and OnFrame compares that camera
 * with _isActive and calls ToggleEnable only when the two differ.
 */
#include "game/story/ObjectDisabler.h"

#include "platform/comic/PanelArtwork.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace pw::game {

PW_COMPONENT(ObjectDisabler, Component)

void ObjectDisabler::Describe(TypeBuilder<ObjectDisabler>& t) {
    t.Field("SceneParent", &ObjectDisabler::SceneParent)
        .Method("ToggleEnable", &ObjectDisabler::ToggleEnable);
}

void ObjectDisabler::ToggleEnable(bool state) {
    Object& object = GetObject();
    // A copy: enabling a component may add or remove others.
    const std::vector<std::shared_ptr<Component>> components = object.Components();
    for (const auto& c : components) {
        // An earlier SetEnabled in this loop may have destroyed a later component; the copied
        // shared_ptr still keeps its memory valid for this test.
        if (!c->IsDestroyed() && c->IsBehaviour()) {
            c->SetEnabled(state);
        }
    }
    if (auto* artwork = object.Get<PanelArtwork>()) {
        artwork->SetEnabled(true);
    }
    // The loop may have just switched this component off as well, and it has to keep running to
    // notice the camera coming back.
    SetEnabled(true);
}

void ObjectDisabler::OnCreate() {
    // _isActive stays true here, so a camera that is already on at the first OnFrame matches
    // neither branch there.
    ToggleEnable(false);
}

void ObjectDisabler::OnFirstFrame() {
    if (!SceneParent) {
        SceneParent = Ref<Camera>(Camera::Main(GetWorld()));
    }
}

void ObjectDisabler::OnFrame() {
    Camera* camera = SceneParent.Get();
    if (camera == nullptr) {
        if (!_reportedNoCamera) {
            _reportedNoCamera = true;
            Log::Error("ObjectDisabler on " + GetObject().Path() +
                       ": SceneParent is not set and there is no main camera");
        }
        return;
    }
    if (!camera->IsEnabled() && _isActive) {
        Log::Info("Disabling object");
        ToggleEnable(false);
        _isActive = false;
    } else if (camera->IsEnabled() && !_isActive) {
        ToggleEnable(true);
        _isActive = true;
    }
}

} // namespace pw::game
