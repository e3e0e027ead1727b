/*
 * Plays keyframed tracks onto an object tree. OnLoaded puts the data in the form sampling relies
 * on: a positive Length and keys sorted by time. Sample then maps the time into the clip, finds
 * each track's target by path and applies the value, blended between keys for most properties and
 * held for Active. It keeps no playback state, so times may be sampled in any order.
 */
#include "platform/anim/AnimationClip.h"

#include "platform/anim/ColorTarget.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <algorithm>
#include <cmath>

namespace pw {

PW_ASSET(AnimationClip, Asset)

void AnimationClip::Describe(TypeBuilder<AnimationClip>& t) {
    t.Field("Length", &AnimationClip::Length);
    t.Field("Loop", &AnimationClip::Loop);
    t.Field("Tracks", &AnimationClip::Tracks);
}

void AnimationClip::OnLoaded() {
    if (Length <= 0.0f) {
        Log::Error(Path() + ": Length must be above 0, got " + std::to_string(Length));
        // ClipTime divides by Length through fmod, and a zero there would give NaN.
        Length = 1.0f;
    }
    for (std::size_t i = 0; i < Tracks.size(); ++i) {
        Track& track = Tracks[i];
        // A stable sort keeps keys with equal times in their authored order, which decides the
        // value at that time.
        std::stable_sort(track.Keys.begin(), track.Keys.end(),
                         [](const Key& a, const Key& b) { return a.Time < b.Time; });
        if (track.Keys.empty()) {
            Log::Warning(Path() + ": Tracks[" + std::to_string(i) + "] has no keys");
        }
    }
}

float AnimationClip::ClipTime(float time) const {
    if (time <= 0.0f) {
        return 0.0f;
    }
    if (Loop) {
        // With Length 2, time 5 gives 1. An exact multiple gives 0, so a looping clip returns to
        // its start at Length, while other clips hold at Length.
        return std::fmod(time, Length);
    }
    return std::min(time, Length);
}

namespace {

float Component4(const std::vector<float>& v, std::size_t i, float fallback) {
    return i < v.size() ? v[i] : fallback;
}

// Keys must be sorted and not empty. Times outside the keys take the first or last value, and
// components a key lacks become 0, or fallbackW for the fourth.
Vec4 Interpolate(const std::vector<AnimationClip::Key>& keys, float time, float fallbackW) {
    auto at = [&](const AnimationClip::Key& k) {
        return Vec4(Component4(k.Value, 0, 0), Component4(k.Value, 1, 0), Component4(k.Value, 2, 0),
                    Component4(k.Value, 3, fallbackW));
    };
    if (time <= keys.front().Time) {
        return at(keys.front());
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time < keys[i].Time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            // Here a.Time <= time < b.Time, so the divisor is above 0 even when keys share a time.
            // For keys at 1 and 3, time 1.5 gives t = 0.25.
            float t = (time - a.Time) / (b.Time - a.Time);
            return at(a) + (at(b) - at(a)) * t;
        }
    }
    return at(keys.back());
}

// Holds the latest key at or before time, or the first key when time comes before them all. On and
// off are never blended.
bool ActiveAt(const std::vector<AnimationClip::Key>& keys, float time) {
    const AnimationClip::Key* last = &keys.front();
    for (const auto& k : keys) {
        if (k.Time <= time) {
            last = &k;
        }
    }
    return Component4(last->Value, 0, 0) > 0.5f;
}

} // namespace

void AnimationClip::Sample(Object& root, float time) const {
    const float t = ClipTime(time);
    for (const Track& track : Tracks) {
        // Both helpers read the first key without checking that there is one.
        if (track.Keys.empty()) {
            continue;
        }
        Object* target = track.Path.empty() ? &root : root.Find(track.Path);
        if (target == nullptr) {
            continue;
        }
        switch (track.Property) {
        case AnimatedProperty::Position: {
            Vec4 v = Interpolate(track.Keys, t, 0);
            target->SetLocalPosition(Vec3(v.x, v.y, v.z));
            break;
        }
        case AnimatedProperty::Scale: {
            Vec4 v = Interpolate(track.Keys, t, 0);
            target->SetLocalScale(Vec3(v.x, v.y, v.z));
            break;
        }
        case AnimatedProperty::Rotation: {
            Vec4 v = Interpolate(track.Keys, t, 0);
            // Angles are blended one by one before the conversion, so keys of 350 and 10 pass
            // through 180 rather than taking the short way round.
            target->SetLocalRotation(EulerToQuat(Vec3(v.x, v.y, v.z)));
            break;
        }
        case AnimatedProperty::Color: {
            // The fallback of 1 makes a colour key with only three components opaque.
            Vec4 v = Interpolate(track.Keys, t, 1);
            for (ColorTarget* c : target->GetAll<ColorTarget>()) {
                c->SetAnimatedColor(Color(v.x, v.y, v.z, v.w));
            }
            break;
        }
        case AnimatedProperty::Active: {
            bool active = ActiveAt(track.Keys, t);
            if (target->ActiveSelf() != active) {
                target->SetActive(active);
            }
            break;
        }
        }
    }
}

} // namespace pw
