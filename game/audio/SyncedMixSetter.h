#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// A designer-set mix of the four synchronised music layers, applied by Set (wired to a state
// machine or a UI event).
class SyncedMixSetter : public Component {
    PW_TYPE(SyncedMixSetter)
public:
    // Target values of the mixer parameters "sync1vol" ... "sync4vol"; default 0.
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float a4 = 0.0f;
    // Seconds of the fade; default 0.
    float duration = 0.0f;

    static void Describe(TypeBuilder<SyncedMixSetter>& t);

    // The audio manager's SetSyncedMix with these values; nothing without a manager.
    void Set();
};

} // namespace pw::game
