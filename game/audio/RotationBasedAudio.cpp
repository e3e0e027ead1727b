/*
 * Records the rotation's z component on the first frame as a reference, then sets the source's
 * pitch from it on each frame.
 */
#include "game/audio/RotationBasedAudio.h"

#include "platform/core/Log.h"

namespace pw::game {

PW_COMPONENT(RotationBasedAudio, Component)

void RotationBasedAudio::Describe(TypeBuilder<RotationBasedAudio>& t) {
    t.Field("source", &RotationBasedAudio::source)
        .Field("objectRotation", &RotationBasedAudio::objectRotation);
}

void RotationBasedAudio::OnFirstFrame() {
    objectRotation = GetObject().Rotation().z;
    if (!source) {
        Log::Error("RotationBasedAudio on '" + GetObject().Path() + "': source is not set");
    }
}

void RotationBasedAudio::OnFrame() {
    if (source) {
        // A start of 0.8 and a current value of 0.6 give 0.8 + 0.2 * 0.5 = 0.9.
        source->Pitch = objectRotation + (objectRotation - GetObject().Rotation().z) * 0.5f;
    }
}

} // namespace pw::game
