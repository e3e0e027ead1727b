#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace pw {

// Keeps objects hidden while one of the named scenes is the active scene, and shown otherwise:
// a scene-surviving menu's in-game button that has no use in the main menu. Checked when
// enabled and late in every frame, so a scene switch shows in the frame it happens.
class HideInScenes : public Component {
    PW_TYPE(HideInScenes)
public:
    // Names of the scenes the targets are hidden in.
    std::vector<std::string> Scenes;
    // The objects shown and hidden; none: nothing happens.
    std::vector<Ref<Object>> Targets;

    static void Describe(TypeBuilder<HideInScenes>& t);

    // Whether the targets are to be hidden now.
    bool HidesNow() const;

    void OnEnable() override { Apply(); }
    void OnLateFrame() override { Apply(); }

private:
    void Apply();
};

} // namespace pw
