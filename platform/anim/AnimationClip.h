#pragma once

#include "platform/core/Asset.h"

#include <string>
#include <vector>

namespace pw {

class Object;

enum class AnimatedProperty { Position, Scale, Rotation, Color, Active };
PW_ENUM(AnimatedProperty, {"Position", 0}, {"Scale", 1}, {"Rotation", 2}, {"Color", 3}, {"Active", 4})

// Keyed values of the objects below an animator, over time. Position and scale are local
// (x, y, z); rotation is local Euler degrees (x, y, z); colour is r, g, b, a (alpha 1 when left
// out) written to the ColorTarget on the object; active is one number (above 0.5: active).
// Numbers are interpolated linearly between keys; the active flag holds the value of the last
// key passed.
class AnimationClip : public Asset {
    PW_TYPE(AnimationClip)
public:
    struct Key {
        float Time = 0.0f; // seconds from the start of the clip
        std::vector<float> Value;
        static void Describe(RecordBuilder<Key>& r) {
            r.Field("Time", &Key::Time);
            r.Field("Value", &Key::Value);
        }
    };
    struct Track {
        // Path of the animated object from the animator's object ("Eyes/Left"); empty for itself.
        std::string Path;
        AnimatedProperty Property = AnimatedProperty::Position;
        // In time order.
        std::vector<Key> Keys;
        static void Describe(RecordBuilder<Track>& r) {
            r.Field("Path", &Track::Path);
            r.Field("Property", &Track::Property);
            r.Field("Keys", &Track::Keys);
        }
    };

    // Seconds; default 1.
    float Length = 1.0f;
    // Whether the clip starts again after Length; default false (it holds its last values).
    bool Loop = false;
    std::vector<Track> Tracks;

    static void Describe(TypeBuilder<AnimationClip>& t);
    void OnLoaded() override;

    // Writes the values at time (seconds since the clip started) into the objects under root.
    void Sample(Object& root, float time) const;
    // The time within the clip after wrapping (looping) or holding at the end.
    float ClipTime(float time) const;
};

} // namespace pw
