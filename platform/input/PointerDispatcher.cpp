/*
 * Finds what lies under the pointer and sends it press, drag, release and click messages.
 * OnPointer runs Dispatch for each button; on a press, Dispatch takes the first hit from TargetsAt
 * and keeps it in that button's Press, which carries the target from frame to frame until the
 * release. TargetsAt asks the raycasters by priority, the built-in one for scene colliders among
 * them, and SendTo passes each message to the target's components. TargetsAt also refreshes the
 * default camera's screen size, so it has to do so before the raycasters run.
 */
#include "platform/input/PointerDispatcher.h"

#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

#include <algorithm>

namespace pw {

// With a 1280 by 720 screen, Size 5 and Position (0, 0, -10), pixel (960, 180) gives x = 0.5 and y
// = 0.5, so the ray starts at about (4.44, 2.5, -10). The y axis is flipped because pixels count
// downwards.
Ray OrthographicPointerCamera::ScreenPointToRay(Vec2 p) const {
    // At least 1, so a screen without a size does not divide by zero.
    float w = static_cast<float>(std::max(1, ScreenWidth));
    float h = static_cast<float>(std::max(1, ScreenHeight));
    float x = (p.x / w) * 2.0f - 1.0f;
    float y = 1.0f - (p.y / h) * 2.0f;
    return Ray{Vec3(Position.x + x * Size * (w / h), Position.y + y * Size, Position.z),
               Vec3(0.0f, 0.0f, 1.0f)};
}

// Scene colliders under each camera's ray: 2D colliders and 3D boxes together, nearest first.
class PointerDispatcher::ColliderRaycaster : public PointerRaycaster {
public:
    explicit ColliderRaycaster(PointerDispatcher& owner) : _owner(owner) {}
    void Raycast(Vec2 screen, std::vector<PointerHit>& hits) override {
        Physics2D* physics = _owner._world.Find<Physics2D>();
        if (physics == nullptr) {
            return;
        }
        std::vector<PointerCamera*> cameras = _owner._cameras.All();
        if (cameras.empty()) {
            cameras.push_back(&_owner._defaultCamera);
        }
        // Hits are sorted within each camera only, so a far hit through a camera of greater depth
        // still comes before a near one through a lesser camera.
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](PointerCamera* a, PointerCamera* b) { return a->Depth() > b->Depth(); });
        for (PointerCamera* camera : cameras) {
            Ray ray = camera->ScreenPointToRay(screen);
            // A layer has to be allowed by both the camera and the physics defaults.
            std::uint32_t mask = camera->EventMask() & physics->DefaultLayers();
            std::vector<PointerHit> found;
            for (const RayHit2D& h : physics->CollidersUnderRay(ray, Physics2D::Unlimited, mask)) {
                // Dividing by the direction's length makes Distance a world length: direction (0,
                // 0, 2) and distance 6 give 6 / 2 * 2 = 6 units along z. The floor avoids a
                // division by zero.
                Vec3 p =
                    ray.Origin + ray.Direction * (h.Distance / std::max(1e-9f, glm::length(ray.Direction)));
                found.push_back(PointerHit{&h.Collider->GetObject(), h.Distance, p, camera});
            }
            for (const BoxHit& h : physics->BoxesUnderRay(ray, Physics2D::Unlimited, mask)) {
                found.push_back(PointerHit{&h.Collider->GetObject(), h.Distance, h.Point, camera});
            }
            // At equal distance 2D colliders stay ahead of boxes, since they were added first.
            std::stable_sort(found.begin(), found.end(), [](const PointerHit& a, const PointerHit& b) {
                return a.Distance < b.Distance;
            });
            hits.insert(hits.end(), found.begin(), found.end());
        }
    }

private:
    PointerDispatcher& _owner;
};

PointerDispatcher::PointerDispatcher(World& world) : _world(world), _cameras(world.Get<PointerCameras>()) {
    _colliders = std::make_unique<ColliderRaycaster>(*this);
    _colliders->Priority = 0;
    AddRaycaster(_colliders.get());
}

// Defined here because the unique_ptr needs the complete ColliderRaycaster to delete it, and the
// header only declares that class.
PointerDispatcher::~PointerDispatcher() = default;

// The list does not own its entries, so a raycaster must be removed before it is destroyed. A
// second entry would report the same targets twice.
void PointerDispatcher::AddRaycaster(PointerRaycaster* raycaster) {
    if (raycaster != nullptr &&
        std::find(_raycasters.begin(), _raycasters.end(), raycaster) == _raycasters.end()) {
        _raycasters.push_back(raycaster);
    }
}

void PointerDispatcher::RemoveRaycaster(PointerRaycaster* raycaster) {
    std::erase(_raycasters, raycaster);
}

std::vector<PointerHit> PointerDispatcher::TargetsAt(Vec2 screen) {
    if (Input* input = _world.Find<Input>()) {
        _defaultCamera.ScreenWidth = input->ScreenWidth();
        _defaultCamera.ScreenHeight = input->ScreenHeight();
    }
    // A sorted copy made on each call: a changed Priority takes effect at once, and equal ones
    // keep the order in which they were added.
    std::vector<PointerRaycaster*> order = _raycasters;
    std::stable_sort(order.begin(), order.end(),
                     [](PointerRaycaster* a, PointerRaycaster* b) { return a->Priority > b->Priority; });
    std::vector<PointerHit> hits;
    for (PointerRaycaster* r : order) {
        std::vector<PointerHit> found;
        r->Raycast(screen, found);
        std::erase_if(
            found, [](const PointerHit& h) { return h.Target == nullptr || !h.Target->ActiveInHierarchy(); });
        hits.insert(hits.end(), found.begin(), found.end());
    }
    return hits;
}

Object* PointerDispatcher::PressedObject() const {
    return _presses[0].Active ? _presses[0].Target.Get() : nullptr;
}

namespace {
template <class Fn> void SendTo(Object* target, Fn&& call) {
    if (target == nullptr) {
        return;
    }
    // Handlers may destroy the object or change its components, so the object is kept alive and
    // the list is copied. The state is tested again before each call, as an earlier handler may
    // have switched off a later component.
    std::shared_ptr<Object> keep = target->shared_from_this();
    std::vector<std::shared_ptr<Component>> components = target->Components();
    for (auto& c : components) {
        if (!c->IsDestroyed() && c->IsActiveAndEnabled() && !keep->IsDestroyed()) {
            call(*c);
        }
    }
}
} // namespace

void PointerDispatcher::OnPointer() {
    // Cleared on each run, so the flag tells only of a press made in this one.
    _pressTaken = false;
    Dispatch(PointerButton::Primary, _presses[0]);
    Dispatch(PointerButton::Secondary, _presses[1]);
}

void PointerDispatcher::Dispatch(PointerButton button, Press& press) {
    Input* input = _world.Find<Input>();
    if (input == nullptr) {
        return;
    }
    PointerEvent e;
    e.Button = button;
    e.Position = input->PointerPosition();
    e.Delta = input->PointerDelta();
    if (input->ButtonDown(button)) {
        std::vector<PointerHit> hits = TargetsAt(e.Position);
        press = Press{};
        // A press that hits nothing is active too, but without a target: moving onto an object
        // afterwards starts no drag on it.
        press.Active = true;
        press.Position = e.Position;
        if (!hits.empty()) {
            press.Hit = hits.front();
            press.Target = Ref<Object>(hits.front().Target);
            if (button == PointerButton::Primary) {
                _pressTaken = true;
            }
        }
        e.PressPosition = press.Position;
        e.PressCamera = press.Hit.Camera;
        e.PressTarget = press.Target.Get();
        e.WorldPosition = press.Hit.WorldPosition;
        SendTo(press.Target.Get(), [&](Component& c) { c.OnPointerDown(e); });
    }
    if (!press.Active) {
        return;
    }
    // Filled again because the press may date from an earlier frame, and a handler may have run
    // since the lines above.
    e.PressPosition = press.Position;
    e.PressCamera = press.Hit.Camera;
    e.PressTarget = press.Target.Get();
    e.WorldPosition = press.Hit.WorldPosition;
    bool moved = glm::length(e.Delta) > 0.0f;
    // The straight distance from the press counts, not the path: from (100, 100) to (106, 108) is
    // exactly 10 pixels, which starts a drag at the default threshold.
    if (!press.Dragging && press.Target && glm::length(e.Position - press.Position) >= DragThreshold) {
        press.Dragging = true;
        e.Dragging = true;
        SendTo(press.Target.Get(), [&](Component& c) { c.OnBeginDrag(e); });
        // Makes the first OnDrag follow OnBeginDrag in the same frame, even with a zero Delta.
        moved = true;
    }
    e.Dragging = press.Dragging;
    if (press.Dragging && moved) {
        SendTo(press.Target.Get(), [&](Component& c) { c.OnDrag(e); });
    }
    if (input->ButtonUp(button)) {
        // Cleared before the messages go out, so PressedObject already gives null for the primary
        // button inside OnPointerUp.
        press.Active = false;
        Object* target = press.Target.Get();
        SendTo(target, [&](Component& c) { c.OnPointerUp(e); });
        // Looked up after OnPointerUp, so a target that its handler deactivated gets no click.
        std::vector<PointerHit> hits = TargetsAt(e.Position);
        if (target != nullptr && !hits.empty() && hits.front().Target == press.Target.Get()) {
            SendTo(target, [&](Component& c) { c.OnPointerClick(e); });
        }
        // A drag released over its own target gets the click first and then OnEndDrag. Dragging
        // has to stay set until this test.
        if (press.Dragging) {
            SendTo(press.Target.Get(), [&](Component& c) { c.OnEndDrag(e); });
        }
        press.Dragging = false;
    }
}

} // namespace pw
