#pragma once

#include "platform/toolkit/Achievements.h"

namespace pw::game {

// The runner levels' achievements: "theFirestarter" at a start, "theEndOfEverything" at a life
// lost, "timeStop" at a pause, "aSmallStepForMan" at a jump, and "toInfinityAndBeyond" after
// enough jumps (its progress target, 100 by default).
class AchievementRules : public toolkit::AchievementRulesBase {
    PW_TYPE(AchievementRules)
public:
    AchievementRules();
    static void Describe(TypeBuilder<AchievementRules>&) {}

protected:
    void OnToolkitEvent(const std::string& name) override;
};

} // namespace pw::game
