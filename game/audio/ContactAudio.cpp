/*
 * Turns hits reported by derived classes into one-shot sounds. The first frame looks up the body
 * and source; Hit then sets pitch, volume and clip, and last checks whether enough time has passed
 * to play.
 */
#include "game/audio/ContactAudio.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

#include <cmath>

namespace pw::game {

PW_COMPONENT(ContactAudio, Component)

namespace {
constexpr float VelocityToVolume = 0.05f;
} // namespace

void ContactAudio::Describe(TypeBuilder<ContactAudio>& t) {
    t.Field("useVelocity", &ContactAudio::useVelocity)
        .Field("clips", &ContactAudio::clips)
        .Field("playRandom", &ContactAudio::playRandom)
        .Field("playPenalty", &ContactAudio::playPenalty);
}

void ContactAudio::OnFirstFrame() {
    _rb = Ref<Rigidbody2D>(GetObject().Get<Rigidbody2D>());
    _source = Ref<AudioSource>(GetObject().Get<AudioSource>());
    if (!_rb || !_source) {
        Log::Error(GetType().Name + " on '" + GetObject().Path() +
                   "': the object needs a Rigidbody2D and an AudioSource");
    }
    _timeStamp = GetWorld().GetTime().GameTime;
}

void ContactAudio::Hit(bool fixedVolume) {
    // Until the first frame, and without a body or source, a hit is silent.
    if (!_rb || !_source) {
        return;
    }
    _source->Pitch = Random::Range(0.8f, 1.0f);
    if (useVelocity) {
        Vec2 v = _rb->Velocity();
        // A velocity of (6, 4) gives 10 * 0.05 = 0.5. A sum of 20 reaches 1, and nothing here caps
        // higher values.
        _source->Volume = std::abs(v.x + v.y) * VelocityToVolume;
    } else if (fixedVolume) {
        _source->Volume = 1.0f;
    }
    if (playRandom && !clips.empty()) {
        _source->Clip = clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))];
    }
    double now = GetWorld().GetTime().GameTime;
    // Strictly later, so with playPenalty 0 two hits at the same game time make one sound. With
    // 0.5, a play at 10.0 s blocks hits up to and including 10.5 s.
    if (now > _timeStamp) {
        _source->PlayOnce(_source->Clip);
        _timeStamp = now + playPenalty;
    }
}

} // namespace pw::game
