#pragma once

#include "platform/core/Component.h"

#include <string>

namespace pw::game {

// Level buttons: go to a level, restart this one, resume the paused run, forget the high score.
class LevelSelector : public Component {
    PW_TYPE(LevelSelector)
public:
    std::string LevelName;

    static void Describe(TypeBuilder<LevelSelector>& t);

    void GoToLevel();
    void RestartLevel();
    void Resume();
    void ResetScore();
};

} // namespace pw::game
