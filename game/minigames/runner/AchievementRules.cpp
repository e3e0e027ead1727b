/*
 * Turns toolkit event names into achievement unlocks and progress. The ids used in OnToolkitEvent
 * have to match those listed in the constructor.
 */
#include "game/minigames/runner/AchievementRules.h"

namespace pw::game {

PW_COMPONENT(AchievementRules, toolkit::AchievementRulesBase)

AchievementRules::AchievementRules() {
    // The last value is the progress target: 1 for a single event, 100 for the counted jumps.
    Achievements = {{"theFirestarter", "The firestarter", 1},
                    {"theEndOfEverything", "The end of everything", 1},
                    {"timeStop", "Time stop", 1},
                    {"aSmallStepForMan", "A small step for man", 1},
                    {"toInfinityAndBeyond", "To infinity and beyond", 100}};
}

void AchievementRules::OnToolkitEvent(const std::string& name) {
    AchievementRulesBase::OnToolkitEvent(name);
    auto& service = Service();
    if (name == "GameStart") {
        service.UnlockAchievement("theFirestarter");
    } else if (name == "LifeLost") {
        service.UnlockAchievement("theEndOfEverything");
    } else if (name == "Pause") {
        service.UnlockAchievement("timeStop");
    } else if (name == "Jump") {
        // Each jump asks for the unlock again and adds 1, so the hundredth counted jump reaches
        // the target.
        service.UnlockAchievement("aSmallStepForMan");
        service.AddProgress("toInfinityAndBeyond", 1);
    }
}

} // namespace pw::game
