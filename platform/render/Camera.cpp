/*
 * Turns an object's position and rotation into an orthographic view and converts points between
 * world, viewport and screen space. The screen conversions go through the viewport ones and
 * PixelRect, which in turn depends on TargetSize; nothing is cached, so a resized display or
 * texture changes the results at once. While enabled, the camera also lends the world's
 * PointerCameras a small adapter that answers from its live fields.
 */
#include "platform/render/Camera.h"

#include "platform/core/PointerCamera.h"
#include "platform/core/World.h"
#include "platform/render/Display.h"

#include <glm/gtc/matrix_transform.hpp>

namespace pw {

PW_COMPONENT(Camera, Component)

void Camera::Describe(TypeBuilder<Camera>& t) {
    // The main camera is looked for every frame.
    t.KeepList();
    t.Field("IsMain", &Camera::IsMain);
    t.Field("OrthographicSize", &Camera::OrthographicSize);
    t.Field("ViewportRect", &Camera::ViewportRect);
    t.Field("Depth", &Camera::Depth);
    t.Field("DrawOverScreenUI", &Camera::DrawOverScreenUI);
    t.Field("ClipToFrames", &Camera::ClipToFrames);
    t.Field("Clear", &Camera::Clear);
    t.Field("ClearColor", &Camera::ClearColor);
    t.Field("CullingMask", &Camera::CullingMask);
    t.Field("Near", &Camera::Near);
    t.Field("Far", &Camera::Far);
    t.Field("SortAlongViewAxis", &Camera::SortAlongViewAxis);
    t.Field("ImagePass", &Camera::ImagePass);
}

// Holds a reference to the camera, so it must not outlive it; OnDisable takes it out of the
// registry before freeing it.
class Camera::PointerView : public PointerCamera {
public:
    explicit PointerView(const Camera& camera) : _camera(camera) {}
    Ray ScreenPointToRay(Vec2 screenPosition) const override {
        return _camera.ScreenPointToRay(screenPosition);
    }
    float Depth() const override { return _camera.Depth; }
    std::uint32_t EventMask() const override { return _camera.CullingMask; }

private:
    const Camera& _camera;
};

// TargetTexture is looked at only here, so setting it on an enabled camera changes nothing for the
// pointer until the next enable.
void Camera::OnEnable() {
    // Cameras drawing into a texture show nothing the player points at.
    if (TargetTexture) {
        return;
    }
    if (PointerCameras* cameras = GetWorld().Find<PointerCameras>()) {
        _pointerView = std::make_shared<PointerView>(*this);
        cameras->Add(_pointerView.get());
    }
}

void Camera::OnDisable() {
    if (!_pointerView) {
        return;
    }
    if (PointerCameras* cameras = GetWorld().Find<PointerCameras>()) {
        cameras->Remove(_pointerView.get());
    }
    _pointerView.reset();
}

// With several marked cameras, the first active one in FindAll's order wins.
Camera* Camera::Main(World& world) {
    for (Camera* c : world.FindAll<Camera>()) {
        if (c->IsMain && c->IsActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

Vec2 Camera::TargetSize() const {
    if (TargetTexture) {
        return {static_cast<float>(TargetTexture->Width()), static_cast<float>(TargetTexture->Height())};
    }
    if (Display* d = GetWorld().Find<Display>()) {
        return {static_cast<float>(d->Width()), static_cast<float>(d->Height())};
    }
    return {1280.0f, 720.0f};
}

// Clamps the edges rather than the size, then flips y to a top-left origin. On 1280x720 a
// ViewportRect of (0.5, 0.5, 0.5, 0.5) gives (640, 0, 640, 360), the upper right quarter.
Vec4 Camera::PixelRect() const {
    Vec2 size = TargetSize();
    Vec4 v = ViewportRect;
    float x0 = Clamp01(v.x);
    float y0 = Clamp01(v.y);
    float x1 = Clamp01(v.x + v.z);
    float y1 = Clamp01(v.y + v.w);
    return {x0 * size.x, (1.0f - y1) * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y};
}

float Camera::Aspect() const {
    Vec4 r = PixelRect();
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

// Built from position and rotation alone, so the object's scale does not zoom the view.
Mat4 Camera::ViewMatrix() const {
    const Object& o = GetObject();
    Mat4 cameraToWorld = glm::translate(Mat4(1.0f), o.Position()) * glm::mat4_cast(o.Rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    float halfHeight = OrthographicSize != 0.0f ? OrthographicSize : 1.0f;
    float halfWidth = halfHeight * Aspect();
    float depth = Far - Near != 0.0f ? Far - Near : 1.0f;
    Mat4 p(1.0f);
    p[0][0] = 1.0f / halfWidth;
    p[1][1] = 1.0f / halfHeight;
    // View depth Near..Far to clip -1..1 (we look along +z).
    p[2][2] = 2.0f / depth;
    // With Near 0 and Far 100 the scale is 0.02 and the offset -1, so depth 0 lands on -1 and
    // depth 100 on 1.
    p[3][2] = -(Far + Near) / depth;
    return p;
}

// The projection leaves w at 1, so no divide is needed. The returned z is the distance along the
// view axis, not clip depth, which lets ViewportToWorld undo it.
Vec3 Camera::WorldToViewport(const Vec3& world) const {
    Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1.0f);
    return {clip.x * 0.5f + 0.5f, clip.y * 0.5f + 0.5f, DepthOf(world)};
}

Vec3 Camera::ViewportToWorld(const Vec3& viewport) const {
    float halfHeight = OrthographicSize;
    float halfWidth = halfHeight * Aspect();
    Vec3 view{(viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight, viewport.z};
    const Object& o = GetObject();
    return o.Position() + o.Rotation() * view;
}

Vec3 Camera::WorldToScreen(const Vec3& world) const {
    Vec3 v = WorldToViewport(world);
    Vec4 r = PixelRect();
    return {r.x + v.x * r.z, r.y + (1.0f - v.y) * r.w, v.z};
}

Vec3 Camera::ScreenToWorld(const Vec3& screen) const {
    Vec4 r = PixelRect();
    float vx = r.z > 0.0f ? (screen.x - r.x) / r.z : 0.0f;
    float vy = r.w > 0.0f ? 1.0f - (screen.y - r.y) / r.w : 0.0f;
    return ViewportToWorld({vx, vy, screen.z});
}

// Near may be negative (default -1000), so the ray can start behind the camera.
Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    Ray ray;
    ray.Origin = ScreenToWorld({screen.x, screen.y, Near});
    ray.Direction = GetObject().Forward();
    return ray;
}

float Camera::DepthOf(const Vec3& world) const {
    const Object& o = GetObject();
    return glm::dot(world - o.Position(), o.Forward());
}

} // namespace pw
