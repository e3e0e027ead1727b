#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ray.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

#include <cstdint>
#include <memory>

namespace pw {

enum class CameraClear { Color, Nothing };
PW_ENUM(CameraClear, {"Color", 0}, {"Nothing", 1})

// An orthographic view from its object's position along its object's forward (+z) axis. Screen
// points are pixels of the window (or of TargetTexture when set) with the origin at the top-left
// and y growing down; a screen point's z is the distance along the view axis from the camera.
class Camera : public Component {
    PW_TYPE(Camera)
public:
    // The game's main view: what the pointer, the trails and the story's screen maths go
    // through. Default false; a scene marks one camera.
    bool IsMain = false;
    // Half the view's height in world units. Default 5.
    float OrthographicSize = 5.0f;
    // Part of the target drawn into, (x, y, width, height) in 0..1 from the bottom-left. Default whole.
    Vec4 ViewportRect{0.0f, 0.0f, 1.0f, 1.0f};
    // Cameras draw from the lowest depth to the highest; later ones draw over earlier ones.
    float Depth = 0.0f;
    // Drawn after the screen canvases instead of before them, so what it sees shows over the
    // UI (the pointer's feedback over a pressed button). Default false.
    bool DrawOverScreenUI = false;
    // World items this camera draws keep inside their clip frames (a comic panel's frame; see
    // Renderer). Off for a camera whose view is not the page's, such as the pointer's effects
    // drawn over everything. Default on.
    bool ClipToFrames = true;
    CameraClear Clear = CameraClear::Color;
    Color ClearColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Bit n set: objects on layer n are drawn. Default every layer.
    std::uint32_t CullingMask = 0xffffffffu;
    // Items closer than Near or farther than Far along the view axis are not drawn.
    float Near = -1000.0f;
    float Far = 1000.0f;
    // Sort items of one sorting layer and order by their distance along the view axis (the
    // default), or by their distance from the camera's position.
    bool SortAlongViewAxis = true;
    // Draw into this texture instead of the screen.
    std::shared_ptr<pw::RenderTexture> TargetTexture;
    // Drawn over the camera's image once the camera has drawn, through a full-target copy
    // (the camera's image is the material's _MainTex).
    AssetRef<Material> ImagePass;

    static void Describe(TypeBuilder<Camera>& t);

    // The enabled camera marked IsMain in the loaded scenes, or nullptr.
    static Camera* Main(World& world);

    // Pixel size of what the camera draws into (the screen, or TargetTexture).
    Vec2 TargetSize() const;
    // The viewport in target pixels, (x, y, width, height) from the top-left.
    Vec4 PixelRect() const;
    float Aspect() const;

    // World to clip space (for the shaders); y up in clip space.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    Vec3 ScreenToWorld(const Vec3& screen) const;
    Vec3 WorldToScreen(const Vec3& world) const;
    // Viewport points: 0..1 across the camera's viewport from the bottom-left.
    Vec3 WorldToViewport(const Vec3& world) const;
    Vec3 ViewportToWorld(const Vec3& viewport) const;
    // A ray from the near plane through the screen point along the view axis.
    Ray ScreenPointToRay(const Vec2& screen) const;
    // Distance of a world point along the view axis from the camera.
    float DepthOf(const Vec3& world) const;
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (CullingMask >> layer & 1u) != 0; }

    // While enabled, the camera turns pointer positions into rays for the pointer dispatcher,
    // so presses reach the colliders it shows (its culling mask is the event mask).
    void OnEnable() override;
    void OnDisable() override;

private:
    class PointerView;
    std::shared_ptr<PointerView> _pointerView;
};

} // namespace pw
