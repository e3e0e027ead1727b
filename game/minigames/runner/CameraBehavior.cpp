/*
 * Moves the camera towards the player or a chosen target, at an offset that depends on the running
 * speed, and keeps it inside the level bounds. Each frame FollowStep works out the target, the
 * limits and the eased position, then adds any shake. The zoom methods tween the view size
 * together with the top bound, which FollowStep reads again on the next frame. Initialize has to
 * run first, as it stores the values that resets and zooms start from.
 */
#include "game/minigames/runner/CameraBehavior.h"

#include "game/minigames/runner/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/RunManager.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace pw::game {

PW_COMPONENT(CameraBehavior, Component)

void CameraBehavior::Describe(TypeBuilder<CameraBehavior>& t) {
    t.Field("MinimumZoom", &CameraBehavior::MinimumZoom)
        .Field("MinimumZoomOrthographic", &CameraBehavior::MinimumZoomOrthographic)
        .Field("MaximumZoom", &CameraBehavior::MaximumZoom)
        .Field("MaximumZoomOrthographic", &CameraBehavior::MaximumZoomOrthographic)
        .Field("FollowsPlayerX", &CameraBehavior::FollowsPlayerX)
        .Field("FollowsPlayerY", &CameraBehavior::FollowsPlayerY)
        .Field("FollowsPlayerZ", &CameraBehavior::FollowsPlayerZ)
        .Field("CameraSpeed", &CameraBehavior::CameraSpeed)
        .Field("CameraCanOnlyMoveWithinBounds", &CameraBehavior::CameraCanOnlyMoveWithinBounds)
        .Field("BottomLeftBounds", &CameraBehavior::BottomLeftBounds)
        .Field("TopRightBounds", &CameraBehavior::TopRightBounds)
        .Field("TargetOverride", &CameraBehavior::TargetOverride)
        .Field("TopBoundsElements", &CameraBehavior::TopBoundsElements)
        .Field("OceanBackground", &CameraBehavior::OceanBackground);
    t.Method("Shake", &CameraBehavior::Shake)
        .Method("ResetCamera", &CameraBehavior::ResetCamera)
        .Method("ZoomCamera", &CameraBehavior::ZoomCamera)
        .Method("ResetCameraZoom", &CameraBehavior::ResetCameraZoom)
        .Method("ZoomCameraBy", &CameraBehavior::ZoomCameraBy)
        .Method("ResetCameraZoomNow", &CameraBehavior::ResetCameraZoomNow);
}

void CameraBehavior::OnFirstFrame() {
    Initialize();
}

void CameraBehavior::Initialize() {
    _camera = Ref<Camera>(Get<Camera>());
    if (!_camera) {
        Log::Error("CameraBehavior on '" + GetObject().Path() + "': no Camera on the same object");
    }
    // Read before the camera is moved to MinimumZoom below, so ResetCamera returns to the position
    // set in the scene.
    _initialPosition = GetObject().Position();
    _initialSize = MinimumZoomOrthographic;
    LevelManager* level = LevelManager::Instance();
    if (level != nullptr && level->StartingPosition) {
        _playerPosition = level->StartingPosition->Position();
    }
    if (_camera) {
        _camera->OrthographicSize = _initialSize;
    }
    GetObject().SetPosition(MinimumZoom);
    // Kept because ZoomCamera changes TopRightBounds.y; later zooms and the reset work from this
    // copy.
    _initTopBoundsY = TopRightBounds.y;
    _initMaxZoomOrtho = MaximumZoomOrthographic;
}

void CameraBehavior::OnFrame() {
    // While this is set the position is left alone. ResetCameraZoom clears it when its top bound
    // tween completes.
    if (_overrideByZoom) {
        return;
    }
    toolkit::RunManager* run = toolkit::RunManager::Instance();
    if (run != nullptr && run->Status() == toolkit::RunStatus::Paused) {
        return;
    }
    FollowStep();
}

void CameraBehavior::FollowStep() {
    LevelManager* level = LevelManager::Instance();
    // The first character is followed, but TargetOverride, read after it, wins. With neither, the
    // last known position stays in use.
    if (level != nullptr) {
        const auto& characters = level->Characters();
        if (!characters.empty()) {
            _playerPosition = characters.front()->GetObject().Position();
        }
    }
    if (Object* target = TargetOverride.Get()) {
        _playerPosition = target->Position();
    }
    // An axis that is not followed counts as 0, so there the camera settles at the zoom offset
    // alone.
    if (!FollowsPlayerX) {
        _playerPosition.x = 0.0f;
    }
    if (!FollowsPlayerY) {
        _playerPosition.y = 0.0f;
    }
    if (!FollowsPlayerZ) {
        _playerPosition.z = 0.0f;
    }
    // A speed of 5 with a maximum of 20 gives 0.25, a quarter of the way from MinimumZoom to
    // MaximumZoom. A maximum of 0 keeps MinimumZoom and avoids the division.
    float ratio = 0.0f;
    if (level != nullptr && level->MaximumSpeed != 0.0f) {
        ratio = level->Speed() / level->MaximumSpeed;
    }
    _currentZoomOffset = MinimumZoom + (MaximumZoom - MinimumZoom) * ratio;
    // Refreshed each time, since zoom tweens change the view size and the top bound.
    GetLevelBounds();
    float dt = static_cast<float>(GetWorld().GetTime().DeltaTime);
    // The share of the remaining distance covered in this frame: speed 5 at 0.02 seconds gives
    // 0.1. The clamp stops a long frame from carrying the camera past its target.
    float t = std::clamp(CameraSpeed * dt, 0.0f, 1.0f);
    Vec3 current = GetObject().Position();
    _newCameraPosition = current + (_currentZoomOffset + _playerPosition - current) * t;
    if (CameraCanOnlyMoveWithinBounds) {
        // A rectangle narrower than the view pins the camera to its middle.
        _newCameraPosition.x =
            _xMin <= _xMax ? std::clamp(_newCameraPosition.x, _xMin, _xMax) : (_xMin + _xMax) * 0.5f;
        _newCameraPosition.y =
            _yMin <= _yMax ? std::clamp(_newCameraPosition.y, _yMin, _yMax) : (_yMin + _yMax) * 0.5f;
    }
    Vec3 shake(0.0f);
    if (_shakeDuration > 0.0f) {
        Vec3 inSphere;
        // Points from the cube are redrawn until one lies inside the unit sphere, which favours no
        // direction.
        do {
            inSphere =
                Vec3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
        } while (glm::dot(inSphere, inSphere) > 1.0f);
        // The remaining duration also scales the strength, so the shake fades out. Intensity 0.5,
        // duration 2 and decay 1 start with at most 1 unit of offset and stop after about 2
        // seconds; a decay of 0 would go on without end.
        shake = inSphere * _shakeIntensity * _shakeDuration;
        _shakeDuration -= _shakeDecay * dt;
    }
    // The shake is added after the limits, so it can push the view slightly over the bounds.
    GetObject().SetPosition(_newCameraPosition + shake);
}

// Shrinks the level rectangle by half the view, giving the range for the camera's centre. Size 5
// and aspect 1.6 make a half width of 8, so a left bound of -20 becomes -12. Without a camera the
// previous limits stay.
void CameraBehavior::GetLevelBounds() {
    Camera* main = Camera::Main(GetWorld());
    if (main == nullptr) {
        main = _camera.Get();
    }
    if (main == nullptr) {
        return;
    }
    float s = main->OrthographicSize;
    float a = main->Aspect();
    _xMin = BottomLeftBounds.x + s * a;
    _xMax = TopRightBounds.x - s * a;
    _yMin = BottomLeftBounds.y + s;
    _yMax = TopRightBounds.y - s;
}

// The vector packs three settings: x is the intensity, y the duration and z the decay per second.
// A new call replaces a shake in progress.
void CameraBehavior::Shake(Vec3 shakeParameters) {
    _shakeIntensity = shakeParameters.x;
    _shakeDuration = shakeParameters.y;
    _shakeDecay = shakeParameters.z;
}

void CameraBehavior::ResetCamera() {
    GetObject().SetPosition(_initialPosition);
    if (_camera) {
        _camera->OrthographicSize = _initialSize;
    }
}

// Targets are computed from stored values, not from the current zoom, so repeated calls do not add
// up. With an initial top of 10 and scale 2 the bound goes to (10 + 0.6) * 2 = 21.2, and the first
// two elements to 20.7 and 22.2.
void CameraBehavior::ZoomCamera(float zoomScale, float duration) {
    auto& tweens = GetWorld().Get<Tweens>();
    if (Camera* cam = _camera.Get()) {
        tweens.To<float>(
            cam, [cam] { return cam->OrthographicSize; }, [cam](float v) { cam->OrthographicSize = v; },
            MaximumZoomOrthographic * zoomScale, duration);
    }
    float top = (_initTopBoundsY + 0.6f) * zoomScale;
    tweens.To<float>(
        this, [this] { return TopRightBounds.y; }, [this](float v) { TopRightBounds.y = v; }, top, duration);
    for (std::size_t i = 0; i < TopBoundsElements.size(); ++i) {
        if (Object* element = TopBoundsElements[i].Get()) {
            tween::MoveLocalY(*element, top - 0.5f + 1.5f * static_cast<float>(i), duration);
        }
    }
    if (Object* ocean = OceanBackground.Get()) {
        tween::Scale(*ocean, zoomScale, duration);
    }
}

// The view returns to the stored maximum orthographic zoom, not to the initial size that
// ResetCamera applies.
void CameraBehavior::ResetCameraZoom(float duration) {
    auto& tweens = GetWorld().Get<Tweens>();
    if (Camera* cam = _camera.Get()) {
        tweens.To<float>(
            cam, [cam] { return cam->OrthographicSize; }, [cam](float v) { cam->OrthographicSize = v; },
            _initMaxZoomOrtho, duration);
    }
    // The callback runs after the duration has passed, so it goes through a Ref and checks that
    // the component still exists.
    Ref<CameraBehavior> self(this);
    tweens
        .To<float>(
            this, [this] { return TopRightBounds.y; }, [this](float v) { TopRightBounds.y = v; },
            _initTopBoundsY, duration)
        .OnComplete([self] {
            if (CameraBehavior* me = self.Get()) {
                me->_overrideByZoom = false;
            }
        });
    // The elements go back to their spacing of 1.5 units: an initial top of 10 puts them at 9.5,
    // 11, 12.5 and so on.
    for (std::size_t i = 0; i < TopBoundsElements.size(); ++i) {
        if (Object* element = TopBoundsElements[i].Get()) {
            tween::MoveLocalY(*element, _initTopBoundsY - 0.5f + 1.5f * static_cast<float>(i), duration);
        }
    }
    if (Object* ocean = OceanBackground.Get()) {
        tween::Scale(*ocean, Vec3(1.0f), duration);
    }
}

} // namespace pw::game
