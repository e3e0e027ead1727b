#pragma once

#include "platform/core/Reflection.h"

namespace pw::game {

// What kind of voice a dialogue bubble speaks with; the audio manager picks the voice clip by it.
// Content writes the names; numbers outside the list are kept and play the girl's talk.
enum class AudioType {
    GirlTalk = 0,
    GirlThought = 1,
    Monster = 2,
    DoorBuzzer = 3,
    Computer = 4,
    CrowdShout = 5,
    OtherTalk = 6
};
PW_ENUM(AudioType, {"GirlTalk", 0}, {"GirlThought", 1}, {"Monster", 2}, {"DoorBuzzer", 3}, {"Computer", 4},
        {"CrowdShout", 5}, {"OtherTalk", 6})

} // namespace pw::game
