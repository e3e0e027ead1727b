#pragma once

#include "platform/core/Asset.h"
#include "platform/core/World.h"

#include <memory>
#include <string>

namespace pw::toolkit {

// The character a player picked for the runs of this session, if any; levels clone it in place
// of their own characters. Kept in memory only.
class CharacterSelection : public Service {
public:
    static constexpr int ServicePriority = 1120;

    explicit CharacterSelection(World&) {}

    void Choose(std::shared_ptr<Template> character, std::string name);
    void Clear();
    // nullptr when nothing was chosen.
    const std::shared_ptr<Template>& Chosen() const { return _chosen; }
    const std::string& ChosenName() const { return _name; }

private:
    std::shared_ptr<Template> _chosen;
    std::string _name;
};

} // namespace pw::toolkit
