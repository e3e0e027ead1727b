#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/sound/AudioSource.h"

#include <vector>

namespace pw::game {

// What AudioOnCollision and AudioOnTrigger share: on a hit, a random pitch in 0.8 ... 1.0, a
// volume from the body's velocity, optionally a random clip, and a one-shot of the source's clip
// unless the last one was less than playPenalty seconds ago. Needs a 2D rigid body and a sound
// source on its object.
class ContactAudio : public Component {
    PW_TYPE(ContactAudio)
public:
    // Volume = |vx + vy| * 0.05 of the body's velocity at the hit; default true.
    bool useVelocity = true;
    // Clips to pick from when playRandom is on.
    std::vector<AssetRef<AudioClip>> clips;
    // Pick a random clip before each play; default false.
    bool playRandom = false;
    // Seconds between two plays at least; default 0.
    float playPenalty = 0.0f;

    static void Describe(TypeBuilder<ContactAudio>& t);

    // The earliest game time of the next play.
    double TimeStamp() const { return _timeStamp; }

    void OnFirstFrame() override;

protected:
    ContactAudio() = default;
    // fixedVolume: without useVelocity the volume is set to 1 (else left as it is).
    void Hit(bool fixedVolume);

private:
    Ref<Rigidbody2D> _rb;
    Ref<AudioSource> _source;
    double _timeStamp = 0.0;
};

} // namespace pw::game
