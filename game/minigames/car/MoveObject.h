#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace pw::game {

// Something that crosses the road of the car game: it waits at its entry edge (y = 8 in its
// parent's space for downward traffic, -8 for upward), at a random lane x, is launched across
// with one impulse, and is recycled to its edge when it has passed the far limit (world y
// beyond 8 the other way) or, when knocked away, once it has left the square from -8 to 8.
// While IsActive is false a reset hides the object instead.
class MoveObject : public Component {
    PW_TYPE(MoveObject)
public:
    // Designer reference; not read.
    Ref<Camera> GameCamera;
    // Strength of the launch impulse (N s); default 0.
    float _speed = 0.0f;
    // Seconds waited before the first launch only, on top of the usual wait; default 0.
    float _startWaitTime = 0.0f;
    // Seconds waited at the edge before every launch; default 1.
    float _respawnWaitTime = 1.0f;
    // 1 enters at the top and moves down, -1 enters at the bottom and moves up, 0 stands still.
    int _moveDirection = 0;
    // The object takes part in the game; default true.
    bool IsActive = true;

    static void Describe(TypeBuilder<MoveObject>& t);

    // Back to the entry edge and launched again, or hidden while not IsActive.
    void ResetObject();
    // Chooses the range of lane x values; cars and hearts have their own.
    virtual void SetupBounds();
    // The lane x (in the parent's space) of the next crossing: uniform within the bounds.
    virtual float NextLaneX();

    Vec2 MoveBoundsX() const { return _moveBoundsX; }
    bool IsHit() const { return _isHit; }

    void OnFirstFrame() override;
    void OnFrame() override;

protected:
    Routine Respawn(float delay);
    void StopBody();

    float _cachedStartDelay = 0.0f;
    Ref<Rigidbody2D> _rigidBody;
    Vec2 _speedVector{0.0f};
    Vec3 _startRotation{0.0f};
    float _moveBoundsY = 8.0f;
    Vec2 _moveBoundsX{0.0f};
    bool _isHit = false;
    // x, y, width, height; not read.
    Vec4 _viewRect{-8.0f, -8.0f, 8.0f, 8.0f};
    bool _reportedBody = false;
};

} // namespace pw::game
