/*
 * Keeps achievement definitions in memory and the player's state in the settings store. A rules
 * component defines its achievements in OnCreate and hears toolkit events between OnEnable and
 * OnDisable. Unlocking and adding progress need an earlier Define and change nothing once the
 * achievement is unlocked.
 */
#include "platform/toolkit/Achievements.h"

#include "platform/core/Log.h"

namespace pw::toolkit {

PW_COMPONENT(AchievementRulesBase, Component)

namespace {
std::string UnlockedKey(const std::string& id) {
    return "Toolkit.Achievement." + id + ".Unlocked";
}
std::string ProgressKey(const std::string& id) {
    return "Toolkit.Achievement." + id + ".Progress";
}
} // namespace

void AchievementService::Define(const Achievement& achievement) {
    if (achievement.AchievementID.empty()) {
        Log::Error("Achievements: ignored an achievement without an id");
        return;
    }
    // Defining an id again replaces its title and target but leaves the stored state alone.
    _defined[achievement.AchievementID] = achievement;
}

bool AchievementService::Known(const std::string& id) const {
    if (_defined.contains(id)) {
        return true;
    }
    Log::Warning("Achievements: no achievement named '" + id + "'");
    return false;
}

void AchievementService::UnlockAchievement(const std::string& id) {
    if (!Known(id) || IsUnlocked(id)) {
        return;
    }
    _world.Settings().SetInt(UnlockedKey(id), 1);
    // Known has found the id above, so the lookup cannot miss.
    Log::Info("Achievement unlocked: " + _defined.find(id)->second.Title);
}

void AchievementService::AddProgress(const std::string& id, int amount) {
    if (!Known(id) || IsUnlocked(id)) {
        return;
    }
    // The sum is not capped at the target: 8 of 10 plus 5 stores 13 and unlocks.
    int progress = Progress(id) + amount;
    _world.Settings().SetInt(ProgressKey(id), progress);
    if (progress >= _defined.find(id)->second.ProgressTarget) {
        UnlockAchievement(id);
    }
}

bool AchievementService::IsUnlocked(const std::string& id) const {
    return _world.Settings().GetInt(UnlockedKey(id), 0) != 0;
}

int AchievementService::Progress(const std::string& id) const {
    return _world.Settings().GetInt(ProgressKey(id), 0);
}

void AchievementService::ResetAchievements() {
    // With the keys deleted, IsUnlocked and Progress fall back to 0, while the definitions stay,
    // so the achievements can be earned again.
    for (const auto& [id, a] : _defined) {
        _world.Settings().DeleteKey(UnlockedKey(id));
        _world.Settings().DeleteKey(ProgressKey(id));
    }
}

void AchievementRulesBase::Describe(TypeBuilder<AchievementRulesBase>& t) {
    t.Field("Achievements", &AchievementRulesBase::Achievements);
}

void AchievementRulesBase::OnCreate() {
    for (const Achievement& a : Achievements) {
        Service().Define(a);
    }
}

void AchievementRulesBase::OnEnable() {
    // The callback holds a bare this, so OnDisable has to end the subscription. The virtual call
    // reaches the derived rules.
    _subscription.Listen(GetWorld(), [this](const std::string& name) { OnToolkitEvent(name); });
}

void AchievementRulesBase::OnDisable() {
    _subscription.Reset();
}

} // namespace pw::toolkit
