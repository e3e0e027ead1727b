#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/Camera.h"
#include "platform/uikit/GameEvents.h"

#include <array>
#include <string>
#include <vector>

namespace pw::game {

class DraggableShaker;

// Grab and throw: on the scene camera. While the pointer is held, the dragger object (a
// kinematic body with a SpringJoint2D) follows the pointer at its own depth; a press over a
// collider on the DragTag layer hangs that collider's body on the spring at the pressed point,
// so the body swings after the pointer with real physics. Letting go clears the spring's
// connected body: the body keeps the velocity the spring gave it (the throw). After a release,
// grabbing waits for the release delay. While the menu is open ("ShowMenu" until "HideMenu")
// nothing happens.
//
// Each frame, in this order: (1) nothing while the camera is disabled; (2) first use: hide the
// dragger's sprite unless EnableDebug, remember the affected limbs' damping, take the spring and
// the dragger's depth from the camera; (3) nothing while the menu is open; (4) held: the first
// touch with forTouchScreen, else the primary button; (5) held, allowed and inside the screen:
// move the dragger to the pointer, and when nothing is held yet grab what lies under it;
// (6) not held while holding: ReleaseRagdoll(0).
class RagdollDragger : public Component {
    PW_TYPE(RagdollDragger)
public:
    // Carries the SpringJoint2D (on a kinematic Rigidbody2D) and a sprite shown only for debugging.
    Ref<Object> dragger;
    // Name of the layer whose colliders can be grabbed; default "Draggable".
    std::string DragTag = "Draggable";
    // Use the first touch instead of the mouse; default false.
    bool forTouchScreen = false;
    // Leave the dragger's sprite visible; default false.
    bool EnableDebug = false;
    // A limb is held (read by others).
    bool IsDragging = false;
    // Limbs whose damping is raised while a limb is held.
    std::vector<Ref<Rigidbody2D>> AffectedRigidbodies;
    // Linear and angular drag (1/s) of the affected limbs while held; default 8 each.
    float AdjustedDrag = 8.0f;
    float AdjustedAngularDrag = 8.0f;

    static void Describe(TypeBuilder<RagdollDragger>& t);

    // Lets go of the held limb, restores the limbs' damping and blocks new grabs for delay
    // seconds ("WaitForDragAgain").
    void ReleaseRagdoll(float delay);
    // Whether the pointer lies strictly inside the screen, one pixel off every edge.
    bool MouseScreenCheck();
    // Allows grabbing again, unless the component is disabled by then.
    void WaitForDragAgain();

    bool CanDrag() const { return _canDrag; }
    bool IsMenuOpen() const { return _UIOpened; }
    SpringJoint2D* Spring() const { return springJoint.Get(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    bool Initialise();
    bool PointerHeld();
    void Hold(Rigidbody2D* body);
    std::uint32_t DragMask();

    Ref<SpringJoint2D> springJoint;
    float distanceToScene = 0.0f;
    Ref<Camera> cam;
    bool _canDrag = true;
    // Per affected limb: drag and angular drag as they were before any drag.
    std::vector<std::array<float, 2>> _storedDamping;
    Ref<DraggableShaker> _shakerScript;
    bool _UIOpened = false;
    GameEventSubscription _events;
    bool _reportedLayer = false;
    bool _reportedDragger = false;
};

} // namespace pw::game
