/*
 * Links a panel to its world's clip frames while it is enabled, and to the camera that SetInView
 * switches on and off. The clip frame is registered as a callback, so each request works out the
 * rectangle from the object's current transform and a moved panel needs no new registration.
 */
#include "platform/comic/Panel.h"

#include "platform/core/ClipFrames.h"
#include "platform/core/Log.h"

namespace pw {

PW_COMPONENT(Panel, Component)

void Panel::Describe(TypeBuilder<Panel>& t) {
    t.Field("Camera", &Panel::Camera);
    t.Field("Frame", &Panel::Frame);
    t.Field("Holds", &Panel::Holds);
}

bool Panel::WorldFrame(Vec4& out) const {
    // The negated test makes a NaN size count as no frame too.
    if (!(Frame.z > 0.0f && Frame.w > 0.0f)) {
        return false;
    }
    const Mat4 m = GetObject().LocalToWorld();
    Vec2 a(m * Vec4(Frame.x, Frame.y, 0.0f, 1.0f));
    Vec2 b(m * Vec4(Frame.x + Frame.z, Frame.y + Frame.w, 0.0f, 1.0f));
    // A negative scale swaps the corners, so they are sorted: Frame (0, 0, 4, 3) mirrored in x
    // about the origin gives (0, 0) and (-4, 3), and out becomes (-4, 0, 4, 3).
    Vec2 lo = glm::min(a, b);
    Vec2 hi = glm::max(a, b);
    out = Vec4(lo, hi - lo);
    return true;
}

void Panel::OnEnable() {
    if (!(Frame.z >= 0.0f && Frame.w >= 0.0f)) {
        Log::Error("Panel '" + GetObject().Name() + "': Frame: width and height must not be negative; " +
                   "nothing is clipped");
    }
    // The callback holds this and a pointer to Holds, so the registration must not outlive the
    // component; OnDisable removes it.
    _clipFrame = GetWorld().Get<ClipFrames>().Add([this](Vec4& r) { return WorldFrame(r); }, &Holds);
}

void Panel::OnDisable() {
    if (ClipFrames* frames = GetWorld().Find<ClipFrames>()) {
        frames->Remove(_clipFrame);
    }
    _clipFrame = 0;
}

Component* Panel::GetCamera() {
    if (Component* camera = Camera.Get()) {
        return camera;
    }
    // Cameras belong to the drawing package; find one by its type name.
    if (const TypeInfo* cameraType = TypeRegistry::Find("Camera")) {
        if (Component* camera = GetObject().Get(*cameraType)) {
            Camera = Ref<Component>(camera);
            return camera;
        }
    }
    return nullptr;
}

void Panel::SetInView(bool inView) {
    // Stored before the camera lookup, so IsInView is right even for a panel without a camera.
    _inView = inView;
    Component* camera = GetCamera();
    if (camera == nullptr) {
        if (!_reportedNoCamera) {
            _reportedNoCamera = true;
            Log::Warning("Panel '" + GetObject().Name() + "': no camera to switch");
        }
        return;
    }
    if (camera->IsEnabled() != inView) {
        camera->SetEnabled(inView);
    }
}

} // namespace pw
