/*
 * Turns a press, move and release of the pointer into a trail object moved across a fixed plane.
 * OnFirstFrame sets the plane, PointOnPlane maps screen points onto it, and OnFrame creates, moves
 * or removes the trail by input phase. While there is a touch, the first one supplies the position
 * instead of the mouse.
 */
#include "game/pointer/SwipeTrail.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace pw::game {

PW_COMPONENT(SwipeTrail, Component)

namespace {
// World units: a shorter swipe is a tap and leaves no trail.
constexpr float TapDistance = 0.1f;
} // namespace

void SwipeTrail::Describe(TypeBuilder<SwipeTrail>& t) {
    t.Field("TrailTemplate", &SwipeTrail::TrailTemplate);
}

void SwipeTrail::OnFirstFrame() {
    _planePoint = GetObject().Position();
    if (Camera* camera = Camera::Main(GetWorld())) {
        // Points back toward the camera and is taken once, so the plane does not turn with the
        // camera later.
        _planeNormal = -camera->GetObject().Forward();
    }
    GetWorld().Get<Input>();
}

bool SwipeTrail::PointOnPlane(Vec2 screen, Vec3& out) {
    Camera* camera = Camera::Main(GetWorld());
    if (camera == nullptr) {
        if (!_reported) {
            Log::Error("SwipeTrail on '" + GetObject().Path() +
                       "': no main camera to follow the pointer with");
            _reported = true;
        }
        return false;
    }
    Ray ray = camera->ScreenPointToRay(screen);
    float facing = glm::dot(_planeNormal, ray.Direction);
    // A ray almost parallel to the plane has no usable crossing and would divide by nearly zero.
    if (std::abs(facing) < 1e-6f) {
        return false;
    }
    // Distance along the ray: from z -10 looking along +z at a plane through z 0 with normal (0,
    // 0, -1), -10 / -1 gives 10. Zero or less means the plane is not in front of the ray's origin.
    float t = glm::dot(_planePoint - ray.Origin, _planeNormal) / facing;
    if (t <= 0.0f) {
        return false;
    }
    out = ray.PointAt(t);
    return true;
}

void SwipeTrail::OnFrame() {
    Input& input = GetWorld().Get<Input>();
    const Touch* touch = input.TouchCount() > 0 ? &input.Touches().front() : nullptr;
    Vec2 screen = touch != nullptr ? touch->Position : input.PointerPosition();
    Vec3 hit(0.0f);
    if ((touch != nullptr && touch->Phase == TouchPhase::Began) || input.ButtonDown()) {
        if (PointOnPlane(screen, hit)) {
            _startPos = hit;
        }
        if (TrailTemplate) {
            _thisTrail = Ref<Object>(
                GetWorld().Clone(*TrailTemplate, _startPos, Quat(1.0f, 0.0f, 0.0f, 0.0f), &GetObject()));
        }
    } else if ((touch != nullptr && touch->Phase == TouchPhase::Moved) || input.ButtonHeld()) {
        if (Object* trail = _thisTrail.Get(); trail != nullptr && PointOnPlane(screen, hit)) {
            trail->SetPosition(hit);
        }
    } else if ((touch != nullptr && touch->Phase == TouchPhase::Ended) || input.ButtonUp()) {
        Object* trail = _thisTrail.Get();
        // Measures from start to end, not along the path: ending 0.05 units from the start removes
        // the trail, even after a wide loop.
        if (trail != nullptr && glm::distance(trail->Position(), _startPos) < TapDistance) {
            GetWorld().Destroy(trail);
        }
    }
}

} // namespace pw::game
