/*
 * Holds the session's chosen character template with its name; both are set and cleared together.
 */
#include "platform/toolkit/CharacterSelection.h"

namespace pw::toolkit {

void CharacterSelection::Choose(std::shared_ptr<Template> character, std::string name) {
    _chosen = std::move(character);
    _name = std::move(name);
}

void CharacterSelection::Clear() {
    _chosen.reset();
    _name.clear();
}

} // namespace pw::toolkit
