/*
 * Builds tweens that move, scale, turn, shake and punch a scene object. Each function hands
 * callbacks to the world's Tweens service and returns the tween for further settings. The
 * callbacks hold a Ref to the object and do nothing once it reads as empty, so a tween may outlast
 * its object. Rotation, shake and punch keep their start value in shared storage, written by the
 * start callback and read by each update.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace pw::tween {
namespace {

Tweens& TweensOf(Object& object) {
    return object.GetWorld().Get<Tweens>();
}

// A vector tween of one of the object's transform values, read and written through accessors.
template <class Get, class Set>
Tween& VectorTween(Object& object, const Vec3& end, float duration, Get get, Set set) {
    Ref<Object> ref(&object);
    return TweensOf(object).To<Vec3>(
        &object, [ref, get] { return ref ? get(*ref) : Vec3(0.0f); },
        [ref, set](Vec3 v) {
            if (ref) {
                set(*ref, v);
            }
        },
        end, duration);
}

// One axis of a position; the other axes are read again each frame so that other movers keep
// their say.
template <class Get, class Set>
Tween& AxisTween(Object& object, int axis, float end, float duration, Get get, Set set) {
    Ref<Object> ref(&object);
    return TweensOf(object).To<float>(
        &object, [ref, get, axis] { return ref ? get(*ref)[axis] : 0.0f; },
        [ref, get, set, axis](float v) {
            if (ref) {
                Vec3 p = get(*ref);
                p[axis] = v;
                set(*ref, p);
            }
        },
        end, duration);
}

Vec3 WorldPosition(Object& o) {
    return o.Position();
}
void SetWorldPosition(Object& o, const Vec3& p) {
    o.SetPosition(p);
}
Vec3 LocalPosition(Object& o) {
    return o.LocalPosition();
}
void SetLocalPosition(Object& o, const Vec3& p) {
    o.SetLocalPosition(p);
}

// Rotation needs its own callbacks, because it blends along the arc between two quaternions
// instead of mixing components.
Tween& RotationTween(Object& object, const Quat& end, float duration, bool local) {
    Ref<Object> ref(&object);
    // Shared by both callbacks and kept alive by them after this function returns. It holds no
    // rotation until the start callback runs, so the tween begins from where the object is then,
    // not where it was at the call.
    auto start = std::make_shared<Quat>(1.0f, 0.0f, 0.0f, 0.0f);
    Quat target = glm::normalize(end);
    return TweensOf(object).Add(
        &object, duration,
        [ref, start, local](Tween&) {
            if (ref) {
                *start = local ? ref->LocalRotation() : ref->Rotation();
            }
        },
        [ref, start, target, local](Tween&, float eased) {
            if (!ref) {
                return;
            }
            // q and -q are the same rotation; the one nearer the start is the short way.
            Quat to = glm::dot(*start, target) < 0.0f ? -target : target;
            // Landing on the target itself avoids rounding error at the end. It also means that
            // curves going past 1 are held at the target while they do.
            Quat q = eased >= 1.0f ? to : glm::normalize(glm::slerp(*start, to, eased));
            if (local) {
                ref->SetLocalRotation(q);
            } else {
                ref->SetRotation(q);
            }
        });
}

// State of one shake, shared by its two callbacks. Loop is the loop count seen at the last update;
// -1 matches no real count, so the first update draws a path.
struct ShakePath {
    Vec3 Origin{0.0f};
    std::vector<Vec3> Points; // offsets; the first and the last are zero
    int Loop = -1;
};

// Fills Points with segments + 1 offsets: zero, segments - 1 displaced points, and zero again, so
// that the shake begins and ends at the origin. X and Y lie on an ellipse given by the strength,
// while Z is drawn at random on its own.
void DrawShake(ShakePath& path, int segments, const Vec3& strength, float randomness, bool fadeOut) {
    path.Points.assign(1, Vec3(0.0f));
    float angle = Random::Range(0.0f, 360.0f);
    for (int k = 1; k < segments; ++k) {
        // With 4 segments the fading sizes are 1, 0.75 and 0.5.
        float size = fadeOut ? 1.0f - static_cast<float>(k - 1) / static_cast<float>(segments) : 1.0f;
        float a = angle * Deg2Rad;
        Vec3 offset(std::cos(a) * strength.x, std::sin(a) * strength.y,
                    Random::Range(-1.0f, 1.0f) * strength.z);
        path.Points.push_back(offset * size);
        // Roughly back the way it came, strayed by up to the randomness either way.
        angle += 180.0f + Random::Range(-randomness, randomness);
    }
    path.Points.push_back(Vec3(0.0f));
}

} // namespace

Tween& Move(Object& object, const Vec3& end, float duration) {
    return VectorTween(object, end, duration, WorldPosition, SetWorldPosition);
}
Tween& MoveX(Object& object, float x, float duration) {
    return AxisTween(object, 0, x, duration, WorldPosition, SetWorldPosition);
}
Tween& MoveY(Object& object, float y, float duration) {
    return AxisTween(object, 1, y, duration, WorldPosition, SetWorldPosition);
}
Tween& MoveZ(Object& object, float z, float duration) {
    return AxisTween(object, 2, z, duration, WorldPosition, SetWorldPosition);
}
Tween& MoveLocal(Object& object, const Vec3& end, float duration) {
    return VectorTween(object, end, duration, LocalPosition, SetLocalPosition);
}
Tween& MoveLocalX(Object& object, float x, float duration) {
    return AxisTween(object, 0, x, duration, LocalPosition, SetLocalPosition);
}
Tween& MoveLocalY(Object& object, float y, float duration) {
    return AxisTween(object, 1, y, duration, LocalPosition, SetLocalPosition);
}
Tween& MoveLocalZ(Object& object, float z, float duration) {
    return AxisTween(object, 2, z, duration, LocalPosition, SetLocalPosition);
}

Tween& Scale(Object& object, const Vec3& end, float duration) {
    return VectorTween(
        object, end, duration, [](Object& o) { return o.LocalScale(); },
        [](Object& o, const Vec3& s) { o.SetLocalScale(s); });
}
Tween& Scale(Object& object, float end, float duration) {
    return Scale(object, Vec3(end), duration);
}

// The angles become a quaternion and the turn takes the short way, so whole turns are lost: from
// zero, 270 degrees about one axis turns 90 the other way.
Tween& Rotate(Object& object, const Vec3& endDegrees, float duration) {
    return RotationTween(object, EulerToQuat(endDegrees), duration, false);
}
Tween& Rotate(Object& object, const Quat& end, float duration) {
    return RotationTween(object, end, duration, false);
}
Tween& RotateLocal(Object& object, const Vec3& endDegrees, float duration) {
    return RotationTween(object, EulerToQuat(endDegrees), duration, true);
}

Tween& ShakePosition(Object& object, float duration, const Vec3& fullStrength, float vibrato,
                     float randomness, bool snapping, bool fadeOut) {
    // The motion strength is read once here, so a later change does not affect a tween already
    // made.
    const Vec3 strength = fullStrength * TweensOf(object).MotionStrength();
    Ref<Object> ref(&object);
    auto path = std::make_shared<ShakePath>();
    // Vibrato counts segments per second: 10 over 0.5 seconds gives 5. At least 2 are needed to
    // have one displaced point between the zero ends.
    int segments = std::max(2, static_cast<int>(std::lround(std::max(0.0f, vibrato) * duration)));
    float spread = std::clamp(randomness, 0.0f, 180.0f);
    Tween& tween = TweensOf(object).Add(
        &object, duration,
        [ref, path](Tween&) {
            if (ref) {
                // Taken when the tween starts; every update writes origin plus offset, so offsets
                // do not add up from frame to frame.
                path->Origin = ref->LocalPosition();
            }
        },
        [ref, path, segments, strength, spread, fadeOut](Tween& t, float eased) {
            if (!ref) {
                return;
            }
            // A restarting loop gets a new random path each time round. Other loop types keep the
            // first path.
            if (path->Loop != t.CompletedLoops() &&
                (path->Points.empty() || t.GetLoopType() == LoopType::Restart)) {
                DrawShake(*path, segments, strength, spread, fadeOut);
            }
            path->Loop = t.CompletedLoops();
            float at = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(segments);
            // With 5 segments, eased 0.5 gives at = 2.5, halfway between points 2 and 3. At eased
            // 1 the limit keeps k at 4, so k + 1 stays in range and the fraction of 1 lands on the
            // final zero.
            int k = std::min(static_cast<int>(at), segments - 1);
            Vec3 offset = tweenvalue::Mix(path->Points[k], path->Points[k + 1], at - static_cast<float>(k));
            Vec3 p = path->Origin + offset;
            ref->SetLocalPosition(t.IsSnapping() ? glm::round(p) : p);
        });
    // Linear easing gives each segment the same share of the duration.
    return tween.SetEase(Ease::Linear).SetSnapping(snapping);
}

Tween& ShakePosition(Object& object, float duration, float strength, float vibrato, float randomness,
                     bool snapping, bool fadeOut) {
    // The single strength shakes X and Y only and leaves Z still.
    return ShakePosition(object, duration, Vec3(strength, strength, 0.0f), vibrato, randomness, snapping,
                         fadeOut);
}

Tween& PunchScale(Object& object, const Vec3& fullPunch, float duration, int vibrato, float elasticity) {
    const Vec3 punch = fullPunch * TweensOf(object).MotionStrength();
    Ref<Object> ref(&object);
    auto origin = std::make_shared<Vec3>(1.0f);
    // An odd number of half waves, so the last one swings outward. Vibrato 2 gives 5: three out
    // and two back. Unlike in ShakePosition, the count does not depend on the duration.
    float swings = 1.0f + 2.0f * static_cast<float>(std::max(0, vibrato));
    float back = std::clamp(elasticity, 0.0f, 1.0f);
    Tween& tween = TweensOf(object).Add(
        &object, duration,
        [ref, origin](Tween&) {
            if (ref) {
                *origin = ref->LocalScale();
            }
        },
        [ref, origin, punch, swings, back](Tween& t, float eased) {
            if (!ref) {
                return;
            }
            float p = std::clamp(eased, 0.0f, 1.0f);
            // Half waves: out along the punch, then back past the start, each smaller than the last.
            float wave = std::sin(Pi * swings * p);
            // Elasticity scales only the swings past the start; at 0 the scale never goes to the
            // other side of it.
            if (wave < 0.0f) {
                wave *= back;
            }
            // The factor 1 - p shrinks the swings and reaches zero at p = 1, which puts the
            // original scale back. With 5 half waves the first peak, at p = 0.1, reaches 0.9 of
            // the punch.
            Vec3 s = *origin + punch * (wave * (1.0f - p));
            ref->SetLocalScale(t.IsSnapping() ? glm::round(s) : s);
        });
    return tween.SetEase(Ease::Linear);
}

} // namespace pw::tween
