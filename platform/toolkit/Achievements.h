#pragma once

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/toolkit/ToolkitEvents.h"

#include <map>
#include <string>
#include <vector>

namespace pw::toolkit {

// One achievement: unlocked at once, or once its progress reaches ProgressTarget.
struct Achievement {
    std::string AchievementID;
    std::string Title;
    // Progress that unlocks it; 1 (default) unlocks on the first step.
    int ProgressTarget = 1;

    static void Describe(RecordBuilder<Achievement>& r) {
        r.Field("AchievementID", &Achievement::AchievementID)
            .Field("Title", &Achievement::Title)
            .Field("ProgressTarget", &Achievement::ProgressTarget);
    }
};

// The achievements of the game and the player's state of each, kept in the settings store under
// "Toolkit.Achievement.<id>.Unlocked" and "Toolkit.Achievement.<id>.Progress" (integers). The
// store writes through a temporary file, so a crash never loses or corrupts them. Unlocking logs
// "Achievement unlocked: <title>"; an id that was never defined logs a warning naming it.
class AchievementService : public Service {
public:
    static constexpr int ServicePriority = 1110;

    explicit AchievementService(World& world) : _world(world) {}

    void Define(const Achievement& achievement);
    bool IsDefined(const std::string& id) const { return _defined.contains(id); }
    void UnlockAchievement(const std::string& id);
    void AddProgress(const std::string& id, int amount);
    bool IsUnlocked(const std::string& id) const;
    int Progress(const std::string& id) const;
    // Forgets the player's state of every defined achievement.
    void ResetAchievements();

private:
    bool Known(const std::string& id) const;
    World& _world;
    std::map<std::string, Achievement, std::less<>> _defined;
};

// The base of a game's achievement rules: defines its achievements at creation and hears every
// toolkit event while enabled.
class AchievementRulesBase : public Component {
    PW_TYPE(AchievementRulesBase)
public:
    std::vector<Achievement> Achievements;

    static void Describe(TypeBuilder<AchievementRulesBase>& t);

    AchievementService& Service() const { return GetWorld().Get<AchievementService>(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void OnToolkitEvent(const std::string& /*name*/) {}

private:
    ToolkitEventSubscription _subscription;
};

} // namespace pw::toolkit
