#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace pw {
class Camera;
}

namespace pw::game {

// The camera of a runner level: follows the first character (or TargetOverride) on the chosen
// axes, zooms out along the line from MinimumZoom to MaximumZoom as the level speeds up, stays
// within the level rectangle, shakes on request, and runs the timed zoom of the swim game (size,
// top bound, top-bound elements and ocean background tweened together).
class CameraBehavior : public Component {
    PW_TYPE(CameraBehavior)
public:
    // Offset from the followed point at speed 0; also the camera's start position.
    Vec3 MinimumZoom{0.0f, 0.0f, -10.0f};
    // Orthographic size at start; default 3.
    float MinimumZoomOrthographic = 3.0f;
    // Offset at the level's MaximumSpeed.
    Vec3 MaximumZoom{0.0f, 0.0f, -10.0f};
    // Base orthographic size of the timed zoom; default 5.
    float MaximumZoomOrthographic = 5.0f;
    bool FollowsPlayerX = false;
    bool FollowsPlayerY = true;
    bool FollowsPlayerZ = false;
    // Follow factor per second (of the remaining way).
    float CameraSpeed = 1.0f;
    bool CameraCanOnlyMoveWithinBounds = true;
    Vec2 BottomLeftBounds{-10.0f, -10.0f};
    Vec2 TopRightBounds{10.0f, 10.0f};
    // Followed instead of the first character when set.
    Ref<Object> TargetOverride;
    // Lined up along the top bound by the timed zoom.
    std::vector<Ref<Object>> TopBoundsElements;
    // Scaled with the timed zoom.
    Ref<Object> OceanBackground;

    static void Describe(TypeBuilder<CameraBehavior>& t);

    // (intensity, duration, decay).
    virtual void Shake(Vec3 shakeParameters);
    virtual void ResetCamera();
    void ZoomCamera(float zoomScale, float duration = 4.0f);
    void ResetCameraZoom(float duration = 4.0f);
    // Reflected forms with the default duration.
    void ZoomCameraBy(float zoomScale) { ZoomCamera(zoomScale); }
    void ResetCameraZoomNow() { ResetCameraZoom(); }

    const Vec3& CurrentZoomOffset() const { return _currentZoomOffset; }
    Vec4 LevelBounds() const { return {_xMin, _xMax, _yMin, _yMax}; }

    void OnFirstFrame() override;
    void OnFrame() override;

protected:
    virtual void Initialize();
    virtual void FollowStep();
    virtual void GetLevelBounds();

private:
    Vec3 _initialPosition{0.0f};
    float _initialSize = 0.0f;
    Ref<Camera> _camera;
    Vec3 _playerPosition{0.0f};
    Vec3 _currentZoomOffset{0.0f};
    Vec3 _newCameraPosition{0.0f};
    float _xMin = 0, _xMax = 0, _yMin = 0, _yMax = 0;
    float _shakeIntensity = 0, _shakeDecay = 0, _shakeDuration = 0;
    float _initTopBoundsY = 0, _initMaxZoomOrtho = 0;
    bool _overrideByZoom = false;
};

} // namespace pw::game
