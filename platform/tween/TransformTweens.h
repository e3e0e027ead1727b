#pragma once

#include "platform/tween/Tweens.h"

namespace pw::tween {

// Tweens of a scene object's transform. They target the object itself, so
// Tweens::Kill(&object) stops all of them. Durations are in seconds; each tween starts from the
// object's value at the moment its delay ends.

// World position; the single-axis forms leave the other axes free for other movers.
Tween& Move(Object& object, const Vec3& end, float duration);
Tween& MoveX(Object& object, float x, float duration);
Tween& MoveY(Object& object, float y, float duration);
Tween& MoveZ(Object& object, float z, float duration);
// Local position (under the parent).
Tween& MoveLocal(Object& object, const Vec3& end, float duration);
Tween& MoveLocalX(Object& object, float x, float duration);
Tween& MoveLocalY(Object& object, float y, float duration);
Tween& MoveLocalZ(Object& object, float z, float duration);

// Local scale, per axis or uniform.
Tween& Scale(Object& object, const Vec3& end, float duration);
Tween& Scale(Object& object, float end, float duration);

// World or local rotation to Euler angles in degrees (or a rotation), the shortest way round.
Tween& Rotate(Object& object, const Vec3& endDegrees, float duration);
Tween& Rotate(Object& object, const Quat& end, float duration);
Tween& RotateLocal(Object& object, const Vec3& endDegrees, float duration);

// Shakes the local position about where it is and ends there.
// strength: the largest offset per axis (world units); vibrato: direction changes per second;
// randomness: degrees 0..180 by which each new direction may stray from straight back;
// snapping: positions rounded to whole units; fadeOut: the offsets shrink to nothing towards
// the end (otherwise they keep their size until the last return). Linear unless eased.
// Restart loops draw new offsets each loop. A single strength shakes x and y only.
Tween& ShakePosition(Object& object, float duration, const Vec3& strength, float vibrato = 10.0f,
                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween& ShakePosition(Object& object, float duration, float strength = 1.0f, float vibrato = 10.0f,
                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

// Springs the local scale out by punch and back, swinging about where it was with a shrinking
// swing, and ends there. vibrato: swings after the first push (0: one push out and back);
// elasticity 0..1: how far the swings go past the start the other way (0: never). Linear unless
// eased.
Tween& PunchScale(Object& object, const Vec3& punch, float duration, int vibrato = 10,
                  float elasticity = 1.0f);

} // namespace pw::tween
