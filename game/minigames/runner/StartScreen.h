#pragma once

#include "platform/core/Component.h"
#include "platform/toolkit/SingleInstance.h"

#include <string>

namespace pw::game {

// The start screen: the main action going down loads NextLevelName.
class StartScreen : public Component, public toolkit::SingleInstance<StartScreen> {
    PW_TYPE(StartScreen)
public:
    std::string NextLevelName;

    static void Describe(TypeBuilder<StartScreen>& t);

    void GoToLevel();
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;
};

} // namespace pw::game
