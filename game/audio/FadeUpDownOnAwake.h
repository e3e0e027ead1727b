#pragma once

#include "platform/core/Component.h"
#include "platform/sound/AudioSource.h"

namespace pw::game {

// Fades its object's sound source up to full volume, then, as soon as it is there, down to
// silence. Give the source a volume below 1 to start from.
class FadeUpDownOnAwake : public Component {
    PW_TYPE(FadeUpDownOnAwake)
public:
    // Seconds of the fade up and of the fade down; default 0.
    float fadeUpTime = 0.0f;
    float fadeDownTime = 0.0f;

    static void Describe(TypeBuilder<FadeUpDownOnAwake>& t);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<AudioSource> _source;
};

} // namespace pw::game
