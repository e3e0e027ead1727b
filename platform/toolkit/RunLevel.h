#pragma once

#include "platform/core/Component.h"
#include "platform/toolkit/BoxBounds.h"

#include <vector>

namespace pw::toolkit {

class PlayableCharacter;

// What the toolkit's characters, spawners and input ask of the level they run in. The level of a
// scene (a component) registers itself at creation; Current answers the live one, or nullptr.
class RunLevel {
public:
    virtual ~RunLevel() = default;

    static RunLevel* Current();
    // Makes level (living on owner) the current one; it stops being current when owner goes.
    static void Register(Component& owner, RunLevel& level);
    static void Unregister(RunLevel& level);

    // World units per second by which the level scrolls.
    virtual float LevelSpeed() const = 0;
    virtual const std::vector<PlayableCharacter*>& Characters() const = 0;
    virtual bool CheckDeathCondition(const BoxBounds& objectBounds) = 0;
    virtual void KillCharacter(PlayableCharacter& player) = 0;
};

} // namespace pw::toolkit
