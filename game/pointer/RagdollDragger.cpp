/*
 * Drives the grab, hold and release of physics limbs through one spring joint on a separate
 * dragger object. OnFrame does the work: it sets up through Initialise, puts the dragger under the
 * pointer, casts for a collider there and passes the body to Hold, which connects or empties the
 * spring. ReleaseRagdoll undoes a grab and closes the _canDrag gate, which WaitForDragAgain opens
 * again later. The damping that Initialise stores is what a release writes back, so setup has to
 * run before the first grab.
 */
#include "game/pointer/RagdollDragger.h"

#include "game/pointer/DraggableShaker.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/SpriteRenderer.h"

namespace pw::game {

PW_COMPONENT(RagdollDragger, Component)

namespace {
Vec2 LocalPoint(const Object& o, Vec2 world) {
    // The 2D point borrows the object's own z, so a difference in depth does not enter the local
    // coordinates.
    Vec3 local = o.InverseTransformPoint(Vec3(world, o.Position().z));
    return {local.x, local.y};
}
} // namespace

void RagdollDragger::Describe(TypeBuilder<RagdollDragger>& t) {
    t.Field("dragger", &RagdollDragger::dragger)
        .Field("DragTag", &RagdollDragger::DragTag)
        .Field("forTouchScreen", &RagdollDragger::forTouchScreen)
        .Field("EnableDebug", &RagdollDragger::EnableDebug)
        .Field("IsDragging", &RagdollDragger::IsDragging)
        .Field("AffectedRigidbodies", &RagdollDragger::AffectedRigidbodies)
        .Field("AdjustedDrag", &RagdollDragger::AdjustedDrag)
        .Field("AdjustedAngularDrag", &RagdollDragger::AdjustedAngularDrag);
    // ReleaseRagdoll schedules WaitForDragAgain by this string, so both spellings must stay the
    // same.
    t.Method("ReleaseRagdoll", &RagdollDragger::ReleaseRagdoll)
        .Method("MouseScreenCheck", &RagdollDragger::MouseScreenCheck)
        .Method("WaitForDragAgain", &RagdollDragger::WaitForDragAgain);
}

void RagdollDragger::OnCreate() {
    cam = Ref<Camera>(Get<Camera>());
    if (!cam) {
        Log::Error("RagdollDragger on '" + GetObject().Path() + "' needs a Camera on its object");
    }
    GetWorld().Get<Input>();
}

void RagdollDragger::OnEnable() {
    // The handler captures this, so the subscription must not outlive the component's active time;
    // OnDisable resets it.
    _events.Listen(GetWorld(), [this](const std::string& name) {
        if (name == "ShowMenu") {
            _UIOpened = true;
        } else if (name == "HideMenu") {
            _UIOpened = false;
        }
    });
}

void RagdollDragger::OnDisable() {
    _events.Reset();
}

// Returns false only when there is no dragger. Without a SpringJoint2D it still succeeds: the
// dragger then follows the pointer, but Hold and the grab in OnFrame turn back at the empty
// spring.
bool RagdollDragger::Initialise() {
    Object* d = dragger.Get();
    if (d == nullptr) {
        if (!_reportedDragger) {
            Log::Error("RagdollDragger on '" + GetObject().Path() + "': dragger is not set");
            _reportedDragger = true;
        }
        return false;
    }
    if (!EnableDebug) {
        if (auto* sprite = d->Get<SpriteRenderer>()) {
            sprite->SetEnabled(false);
        }
    }
    // One entry per limb, empty references included, because ReleaseRagdoll pairs the two lists by
    // index. The filler values are not written to anything while the reference is empty.
    _storedDamping.clear();
    for (const Ref<Rigidbody2D>& limb : AffectedRigidbodies) {
        _storedDamping.push_back(limb ? std::array<float, 2>{limb->Drag, limb->AngularDrag}
                                      : std::array<float, 2>{0.0f, 0.05f});
    }
    springJoint = Ref<SpringJoint2D>(d->Get<SpringJoint2D>());
    if (!springJoint && !_reportedDragger) {
        Log::Error("RagdollDragger on '" + GetObject().Path() + "': the dragger '" + d->Path() +
                   "' has no SpringJoint2D");
        _reportedDragger = true;
    }
    // A body that is already connected stays on the spring; just an empty spring goes through Hold
    // to be switched off.
    if (SpringJoint2D* spring = springJoint.Get();
        spring != nullptr && spring->GetConnectedBody() == nullptr) {
        Hold(nullptr);
    }
    // With the camera at z -10 and the dragger at z 0 this gives 0 - (-10) = 10, the depth OnFrame
    // passes to ScreenToWorld. A value of 0 means "not set up yet" there.
    distanceToScene = d->Position().z - GetObject().Position().z;
    return true;
}

// A spring that holds nothing ties the massless dragger to the world, which the physics cannot
// solve (its velocity turns to NaN and spreads to the next limb held): it is switched off while
// empty, and the dragger's velocity is cleared.
void RagdollDragger::Hold(Rigidbody2D* body) {
    SpringJoint2D* spring = springJoint.Get();
    if (spring == nullptr) {
        return;
    }
    spring->SetConnectedBody(body);
    spring->SetEnabled(body != nullptr);
    if (body == nullptr) {
        // This is the dragger's own body, not the limb's, so a released limb keeps its speed.
        if (auto* own = spring->GetObject().Get<Rigidbody2D>()) {
            own->SetVelocity(Vec2(0.0f));
            own->SetAngularVelocity(0.0f);
        }
    }
}

bool RagdollDragger::PointerHeld() {
    Input& input = GetWorld().Get<Input>();
    return forTouchScreen ? input.TouchCount() > 0 : input.ButtonHeld();
}

bool RagdollDragger::MouseScreenCheck() {
    Input& input = GetWorld().Get<Input>();
    Vec2 p = input.PointerPosition();
    // On a screen 1920 wide, x passes between 0 and 1919, both ends excluded.
    return p.x > 0.0f && p.y > 0.0f && p.x < static_cast<float>(input.ScreenWidth() - 1) &&
           p.y < static_cast<float>(input.ScreenHeight() - 1);
}

// An unknown layer grabs nothing (a mask of 0 would mean every layer to the queries).
std::uint32_t RagdollDragger::DragMask() {
    int layer = GetWorld().Project().LayerOf(DragTag);
    if (layer < 0) {
        if (!_reportedLayer) {
            Log::Error("RagdollDragger on '" + GetObject().Path() + "': no layer named '" + DragTag + "'");
            _reportedLayer = true;
        }
        return 0;
    }
    // Layer 8 gives 1 << 8 = 256, a mask with that one layer in it.
    return 1u << static_cast<unsigned>(layer);
}

void RagdollDragger::OnFrame() {
    Camera* camera = cam.Get();
    if (camera == nullptr || !camera->IsEnabled()) {
        return;
    }
    if (distanceToScene == 0.0f && !Initialise()) {
        return;
    }
    // This test stands before the release test, so a limb held when the menu opens stays held
    // until the menu closes, even if the pointer is let go meanwhile.
    if (_UIOpened) {
        return;
    }
    if (!PointerHeld()) {
        if (IsDragging) {
            ReleaseRagdoll(0.0f);
        }
        return;
    }
    // Held but not allowed: a drag in progress goes on with the dragger standing still.
    if (!_canDrag || !MouseScreenCheck()) {
        return;
    }
    Input& input = GetWorld().Get<Input>();
    Vec3 screen = forTouchScreen && input.TouchCount() > 0 ? Vec3(input.Touches().front().Position, 0.0f)
                                                           : Vec3(input.PointerPosition(), distanceToScene);
    Vec3 w = camera->ScreenToWorld(screen);
    Object* d = dragger.Get();
    if (d == nullptr) {
        return;
    }
    // The dragger moves before a limb is attached, because the spring's anchor below is measured
    // from its new position.
    d->SetPosition(w);

    std::uint32_t mask = DragMask();
    if (mask == 0) {
        return;
    }
    // A direction of zero shrinks the ray to the point itself, so it finds what lies right under
    // the pointer.
    RayHit2D hit =
        GetWorld().Get<Physics2D>().RayCast(Vec2(w.x, w.y), Vec2(0.0f), Physics2D::Unlimited, mask);
    if (!hit || IsDragging) {
        return;
    }
    SpringJoint2D* spring = springJoint.Get();
    if (spring == nullptr) {
        return;
    }
    Rigidbody2D* body = hit.Collider->AttachedBody();
    // The hit object is the body's when the collider moves with one.
    Object& hitObject = body != nullptr ? body->GetObject() : hit.Collider->GetObject();
    // Both anchors come from the same world point, each in its own object's space. The two ends
    // therefore meet at the moment of the grab and the limb is not jerked towards its centre.
    spring->Anchor = LocalPoint(*d, hit.Point);
    spring->ConnectedAnchor = LocalPoint(hitObject, hit.Point);
    Hold(body);
    IsDragging = true;
    for (const Ref<Rigidbody2D>& limb : AffectedRigidbodies) {
        if (limb) {
            limb->Drag = AdjustedDrag;
            limb->AngularDrag = AdjustedAngularDrag;
        }
    }
    if (auto* shaker = hitObject.Get<DraggableShaker>()) {
        // Kept because ReleaseRagdoll has to call the same shaker a second time.
        _shakerScript = Ref<DraggableShaker>(shaker);
        shaker->HandleOnDrag();
    }
}

void RagdollDragger::ReleaseRagdoll(float delay) {
    IsDragging = false;
    // Every release flips the last grabbed shaker again, also after grabbing limbs without one.
    if (DraggableShaker* shaker = _shakerScript.Get()) {
        shaker->HandleOnDrag();
    }
    Hold(nullptr);
    // Closed even for a delay of 0: the next grab waits for the scheduled call.
    _canDrag = false;
    // Bounded by both lists: before Initialise has run _storedDamping is empty and nothing is
    // written back.
    for (std::size_t i = 0; i < AffectedRigidbodies.size() && i < _storedDamping.size(); ++i) {
        if (Rigidbody2D* limb = AffectedRigidbodies[i].Get()) {
            limb->Drag = _storedDamping[i][0];
            limb->AngularDrag = _storedDamping[i][1];
        }
    }
    CallLater("WaitForDragAgain", delay);
}

void RagdollDragger::WaitForDragAgain() {
    if (IsEnabled()) {
        _canDrag = true;
    }
}

} // namespace pw::game
