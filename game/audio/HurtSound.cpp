/*
 * Turns hard contacts with tagged obstacles into a randomly chosen clip on the parent's
 * AudioSource. The first frame finds or adds that source; a contact then has to pass the tag and
 * speed tests before PlaySound, which is also registered for outside callers, picks a clip.
 */
#include "game/audio/HurtSound.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Contact.h"

#include <glm/geometric.hpp>

namespace pw::game {

PW_COMPONENT(HurtSound, Component)

namespace {
constexpr const char* ObstacleTag = "Obstacle";
} // namespace

void HurtSound::Describe(TypeBuilder<HurtSound>& t) {
    t.Field("hurtSounds", &HurtSound::hurtSounds)
        .Field("hitVelocityForHurtSound", &HurtSound::hitVelocityForHurtSound);
    t.Method("PlaySound", &HurtSound::PlaySound);
}

void HurtSound::OnFirstFrame() {
    Object* carrier = GetObject().Parent();
    if (carrier == nullptr) {
        Log::Warning("HurtSound on '" + GetObject().Path() +
                     "': the object has no parent; its own object plays the sound");
        carrier = &GetObject();
    }
    AudioSource* source = carrier->Get<AudioSource>();
    if (source == nullptr) {
        source = carrier->Add<AudioSource>();
        source->PlayOnCreate = false;
    }
    _audioSource = Ref<AudioSource>(source);
}

void HurtSound::OnContactEnter(const Contact& contact) {
    Object* other = contact.GetObject();
    if (other == nullptr || other->Tag() != ObstacleTag) {
        return;
    }
    // The dot product of a vector with itself is its squared length. Components of 6 and 8 give 36
    // + 64 = 100, which stays silent at a threshold of 100 because the comparison is strict.
    if (glm::dot(contact.RelativeVelocity, contact.RelativeVelocity) > hitVelocityForHurtSound) {
        PlaySound();
    }
}

void HurtSound::PlaySound() {
    if (!_audioSource || _audioSource->IsPlaying() || hurtSounds.empty()) {
        return;
    }
    // The empty check above is needed here, since an empty list has no valid index.
    _audioSource->Clip =
        hurtSounds[static_cast<std::size_t>(Random::Range(0, static_cast<int>(hurtSounds.size())))];
    _audioSource->Play();
}

} // namespace pw::game
