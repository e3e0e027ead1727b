/*
 * Runs the runner's level logic in a small test world, from countdown and speed to recycling, lost
 * lives and leaving the level, with a coin and a speed bonus at the end. Each test builds its own
 * RunnerWorld, sets the level's fields, calls Start() and then steps frames by hand. Fields that
 * shape the start, such as the countdown and the initial speed, have to be set before Start().
 * Results are read from the level and run objects, from toolkit events gathered by a subscription,
 * and from the log. Timed checks allow a frame or two of slack, as changes show only at frame
 * ends.
 */
#include "RunnerWorld.h"

#include "game/minigames/runner/Coin.h"
#include "game/minigames/runner/MovingObject.h"
#include "game/minigames/runner/OutOfBoundsRecycle.h"
#include "game/minigames/runner/Spawner.h"
#include "game/minigames/runner/SpeedBonus.h"
#include "platform/toolkit/ObjectPooler.h"
#include "platform/toolkit/PoolableObject.h"
#include "platform/toolkit/SimpleObjectPooler.h"
#include "platform/toolkit/ToolkitEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pw::game {
namespace {

using test::Frame;

// One countdown setup and what it should show. Shown includes the text that is already up right
// after Start(), so its first entry belongs to second 0.
struct CountdownCase {
    std::string StartText;
    std::vector<std::string> Shown; // texts in order
    double StartsAfter;             // seconds from the first frame
};

class CountdownTest : public ::testing::TestWithParam<CountdownCase> {};

// The text is sampled after each frame and recorded only when it differs from the last entry. Two
// equal texts in a row would count as one.
TEST_P(CountdownTest, ShowsOneNumberASecondThenTheStartTextThenStarts) {
    const CountdownCase& c = GetParam();
    test::RunnerWorld r;
    r.level->StartCountdown = 3;
    r.level->StartText = c.StartText;
    std::vector<std::pair<double, std::string>> shown;
    double startedAt = -1.0;
    toolkit::ToolkitEventSubscription sub;
    sub.Listen(r.W(), [&](const std::string& e) {
        if (e == "GameStart") {
            startedAt = r.t.Now();
        }
    });
    r.Start();
    double first = r.t.Now();
    // Recorded before the loop, which compares with shown.back() and needs an entry there.
    shown.emplace_back(first, r.countdownText->GetText());
    EXPECT_EQ(r.run->Status(), toolkit::RunStatus::BeforeGameStart);
    EXPECT_TRUE(r.hud->Countdown->ActiveSelf());
    // The limit of 300 frames keeps a countdown that never ends from hanging the test. startedAt
    // then stays at -1 and the check of the start time fails.
    for (int i = 0; i < 60 * 5 && startedAt < 0.0; ++i) {
        r.t.Step();
        if (r.countdownText->GetText() != shown.back().second) {
            shown.emplace_back(r.t.Now(), r.countdownText->GetText());
        }
    }
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(shown.size(), c.Shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].second, c.Shown[i]);
        EXPECT_NEAR(shown[i].first - first, static_cast<double>(i), 2.0 * Frame) << i;
    }
    EXPECT_NEAR(startedAt - first, c.StartsAfter, 2.0 * Frame);
    EXPECT_EQ(r.run->Status(), toolkit::RunStatus::GameInProgress);
    EXPECT_FALSE(r.hud->Countdown->ActiveSelf());
}

// A start text holds the screen for a second of its own: 3 numbers + "Go!" = 4 s. An empty one is
// skipped, and the run starts after 3 s.
INSTANTIATE_TEST_SUITE_P(LevelManager, CountdownTest,
                         ::testing::Values(CountdownCase{"Go!", {"3", "2", "1", "Go!"}, 4.0},
                                           CountdownCase{"", {"3", "2", "1"}, 3.0}));

TEST(LevelManager, WithoutCountdownStartsAtOnceAndPlacesTheCharacterAtTheStart) {
    test::RunnerWorld r;
    std::vector<std::string> events;
    toolkit::ToolkitEventSubscription sub;
    sub.Listen(r.W(), [&](const std::string& e) { events.push_back(e); });
    r.Start();
    // No frame is stepped before this, so both events come from Start() itself, the characters
    // first.
    EXPECT_EQ(events, (std::vector<std::string>{"PlayableCharactersInstantiated", "GameStart"}));
    EXPECT_EQ(r.run->Status(), toolkit::RunStatus::GameInProgress);
    EXPECT_TRUE(r.run->IsAutoIncrementingScore());
    EXPECT_EQ(r.character->GetObject().Position(), Vec3(0.0f));
    // The character is moved to the level's start at the origin, while InitialPosition() is a
    // different point.
    EXPECT_EQ(r.character->InitialPosition(), Vec3(-3.0f, 2.0f, 0.0f));
    ASSERT_EQ(r.level->Characters().size(), 1u);
}

TEST(LevelManager, SpeedGrowsUpToTheMaximumAndFreezesWhenTheMaximumIsAtMostATenth) {
    test::RunnerWorld r;
    r.level->InitialSpeed = 10.0f;
    r.level->MaximumSpeed = 11.0f;
    r.level->SpeedAcceleration = 6.0f;
    r.Start();
    r.t.StepSeconds(0.1);
    // 10 + 6 x 0.1 = 10.6, so 10.5 leaves room for a missed frame.
    EXPECT_GT(r.level->Speed(), 10.5f);
    r.t.StepSeconds(1.0);
    // Unlimited growth would be near 16.6 by now. The slack is what one frame of acceleration
    // adds, as the last step can end slightly off the maximum.
    EXPECT_NEAR(r.level->Speed(), 11.0f, 6.0f * Frame);
    // 0.1 is the limit itself and still freezes. Starting from 0 makes any growth visible.
    for (float maximum : {0.1f, 0.01f}) {
        r.level->ChangeSpeed(0.0f);
        r.level->MaximumSpeed = maximum;
        r.t.StepSeconds(1.0);
        EXPECT_EQ(r.level->Speed(), 0.0f) << maximum;
    }
}

// With a speed of 10, the first bonus gives 20, which grows to about 20.5 in half a second. The
// second gives 3 x 10 = 30, not 3 x 20.5, because it works from the speed kept before the first.
TEST(LevelManager, ASecondSpeedBonusMultipliesThePreBonusSpeedAndEndsAfterItsOwnDuration) {
    test::RunnerWorld r;
    r.level->InitialSpeed = 10.0f;
    r.level->SpeedAcceleration = 1.0f;
    r.Start();
    float before = r.level->Speed();
    r.level->TemporarilyMultiplySpeed(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(r.level->Speed(), before * 2.0f);
    r.t.StepSeconds(0.5);
    EXPECT_GT(r.level->Speed(), before * 2.0f); // it keeps accelerating meanwhile
    r.level->TemporarilyMultiplySpeed(3.0f, 1.0f);
    double second = r.t.Now();
    EXPECT_FLOAT_EQ(r.level->Speed(), before * 3.0f);
    // Waits for the fall from about 30 back to 10, with twice the old speed as the dividing line.
    // If the end of the first bonus still acted, the loop would stop after 0.5 s. The 3 s limit
    // ends it if the speed never falls.
    while (r.level->Speed() > before * 2.0f && r.t.Now() - second < 3.0) {
        r.t.Step();
    }
    // The second bonus ran its whole second (the first one's end, 0.5 s in, did nothing).
    EXPECT_NEAR(r.t.Now() - second, 1.0, 2.0 * Frame);
    // What was gained by accelerating during the bonuses is dropped: the speed is back at its old
    // value, not 1.5 higher.
    EXPECT_NEAR(r.level->Speed(), before, 2.0f * Frame);
}

TEST(LevelManager, RecyclesOnlyObjectsWhollyOutsideTheGrownBox) {
    test::RunnerWorld r;
    r.level->RecycleBounds = toolkit::BoxBounds{Vec3(0.0f), Vec3(10.0f, 5.0f, 5.0f)};
    r.Start();
    // The box grown by 2 reaches x = 12; an object of half width 1 at x = 13 touches it.
    EXPECT_FALSE(r.level->CheckRecycleCondition({Vec3(13.0f, 0, 0), Vec3(1.0f, 1.0f, 0.0f)}, 2.0f));
    // Its left edge is now at 12.01, just past the box.
    EXPECT_TRUE(r.level->CheckRecycleCondition({Vec3(13.01f, 0, 0), Vec3(1.0f, 1.0f, 0.0f)}, 2.0f));
    // Being far outside the recycle bounds does not by itself count as death.
    EXPECT_FALSE(r.level->CheckDeathCondition({Vec3(1000.0f), Vec3(1.0f)}));
}

TEST(LevelManager, APooledMoverIsReturnedOnceItLeavesTheGrownBox) {
    test::RunnerWorld r;
    r.level->RecycleBounds = toolkit::BoxBounds{Vec3(0.0f), Vec3(5.0f, 5.0f, 5.0f)};
    r.level->InitialSpeed = 10.0f;
    // A maximum this low freezes the level's speed at 10, as tested above, so the rock moves
    // evenly and its exit time can be worked out.
    r.level->MaximumSpeed = 0.01f;
    auto templ = r.MakeTemplate("Rock.json", R"({"name": "Rock", "components": [
        {"type": "BoxCollider2D", "Size": [1, 1]}, {"type": "PoolableObject"},
        {"type": "MovingObject", "Speed": 10}, {"type": "OutOfBoundsRecycle", "DestroyDistanceBehindBounds": 1}]})");
    Object* spawnerObject = r.t.Make("Spawner");
    auto* pooler = spawnerObject->Add<toolkit::SimpleObjectPooler>();
    pooler->GameObjectToPool = templ;
    pooler->PoolSize = 1;
    auto* spawner = spawnerObject->Add<Spawner>();
    r.Start();
    Object* rock = spawner->Spawn(Vec3(0.0f));
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(spawner->Spawn(Vec3(0.0f)), nullptr); // a pool of one is dry now
    // Moving left at 10 units a second, the rock's right edge (x + 0.5) passes -6 after 0.65 s.
    r.t.StepSeconds(0.6);
    EXPECT_TRUE(rock->ActiveSelf());
    r.t.StepSeconds(0.1);
    EXPECT_FALSE(rock->ActiveSelf());
    // With a pool of one, getting the same pointer shows that the rock really went back and was
    // handed out again.
    EXPECT_EQ(spawner->Spawn(Vec3(1.0f, 0, 0)), rock);
}

TEST(LevelManager, ReportsMissingCharactersPoolerAndPoolableComponentAndKeepsRunning) {
    test::RunnerWorld r;
    r.level->PlayableCharacters.clear();
    Object* spawnerObject = r.t.Make("Pipes");
    auto* spawner = spawnerObject->Add<Spawner>();
    // Unlike "Pipes", this one has a pooler, but its template lacks the PoolableObject component,
    // so it fails at Spawn() instead.
    Object* bare = r.t.Make("BareSpawner");
    auto* pooler = bare->Add<toolkit::SimpleObjectPooler>();
    pooler->GameObjectToPool = r.MakeTemplate("Bare.json", R"({"name": "Bare"})");
    pooler->PoolSize = 1;
    auto* bareSpawner = bare->Add<Spawner>();
    r.Start();
    EXPECT_TRUE(r.t.Log.Has(LogLevel::Error,
                            "LevelManager on 'Level': PlayableCharacters is empty; no character is placed"));
    EXPECT_TRUE(r.t.Log.Has(LogLevel::Error,
                            "Spawner on 'Pipes': no object pooler on the same object; nothing spawns"));
    EXPECT_EQ(spawner->Spawn(Vec3(0.0f)), nullptr);
    EXPECT_EQ(bareSpawner->Spawn(Vec3(0.0f)), nullptr);
    EXPECT_TRUE(
        r.t.Log.Has(LogLevel::Error,
                    "BareSpawner is trying to spawn objects that don't have a PoolableObject component."));
    // After all the reports the level still has to accelerate, which shows that the errors did not
    // stop its update.
    float speed = r.level->Speed();
    r.t.Step(10);
    EXPECT_GT(r.level->Speed(), speed);
}

TEST(LevelManager, AMissingHudOrCountdownTextIsReportedOnceAndTheCountdownStillRuns) {
    test::RunnerWorld r;
    r.hud->CountdownText = nullptr;
    r.level->StartCountdown = 1;
    r.Start();
    EXPECT_TRUE(r.t.Log.Has(LogLevel::Warning,
                            "LevelManager on 'Level': the RunHud has no CountdownText; the "
                            "countdown numbers are not shown"));
    // Just past the one-second countdown, which has to run even with nowhere to show its number.
    r.t.StepSeconds(1.1);
    EXPECT_EQ(r.run->Status(), toolkit::RunStatus::GameInProgress);
}

TEST(LevelManager, WithoutAHudTheLevelSaysSoAndStarts) {
    test::RunnerWorld noHud;
    // Destroyed before Start(), so the level finds no hud when it looks. noHud.hud dangles from
    // here on and must not be used.
    noHud.W().DestroyImmediate(&noHud.hud->GetObject());
    noHud.Start();
    EXPECT_TRUE(
        noHud.t.Log.HasContaining(LogLevel::Warning, "LevelManager on 'Level': no RunHud in the scene"));
    EXPECT_EQ(noHud.run->Status(), toolkit::RunStatus::GameInProgress);
}

TEST(LevelManager, TheLastCharacterKilledLosesALifeAndWithNoneLeftEndsTheRun) {
    test::RunnerWorld r;
    r.run->TotalLives = 1;
    // Called after TotalLives is set, so that the run begins with exactly this one life.
    r.run->ResetLives();
    Object* gameOver = r.t.Make("GameOver");
    gameOver->SetActive(false);
    r.hud->GameOverScreen = Ref<Object>(gameOver);
    std::vector<std::string> events;
    toolkit::ToolkitEventSubscription sub;
    sub.Listen(r.W(), [&](const std::string& e) { events.push_back(e); });
    r.Start();
    r.level->KillCharacter(*r.character);
    EXPECT_FALSE(r.character->GetObject().ActiveSelf());
    // The events and the game over screen are checked two frames after the kill, not straight
    // after the call.
    r.t.Step(2);
    EXPECT_EQ(events.back(), "GameOver");
    // Read from the end because the start events are in the list too. LifeLost has to come
    // directly before GameOver.
    EXPECT_EQ(events[events.size() - 2], "LifeLost");
    EXPECT_EQ(r.run->Status(), toolkit::RunStatus::GameOver);
    EXPECT_EQ(r.run->CurrentLives(), 0);
    EXPECT_TRUE(gameOver->ActiveSelf());
}

TEST(LevelManager, AnEmptyLevelNameLeavesForTheStartScreen) {
    test::RunnerWorld r;
    r.W().Scenes().SetBuildList({"StartScreen", "Level"});
    r.level->OutroFadeDuration = 0.5f;
    r.Start();
    r.level->GotoLevel("");
    // Outlasts the 0.5 s outro fade, after which the scene change is requested.
    r.t.StepSeconds(0.6);
    // The load itself fails (the test content has no scene files); the request names the scene.
    EXPECT_FALSE(r.t.Log.HasContaining(LogLevel::Error, "LoadingSceneLoader"));
    EXPECT_TRUE(r.t.Log.HasContaining(LogLevel::Error, "StartScreen"));
}

TEST(Pickups, ACoinAddsItsPointsAndASpeedBonusMultipliesTheSpeed) {
    test::RunnerWorld r;
    r.level->MaximumSpeed = 0.01f;
    r.Start();
    Object* coinObject = r.t.Make("Coin");
    auto* coin = coinObject->Add<Coin>();
    coin->PointsToAdd = 7;
    // Read just before the pickup and compared as a difference, since the run also scores by
    // itself. Picked() is called directly, so no collision is needed.
    float points = r.run->Points();
    coin->Picked();
    EXPECT_FLOAT_EQ(r.run->Points(), points + 7.0f);
    auto* bonus = r.t.Make("Bonus")->Add<SpeedBonus>();
    float speed = r.level->Speed();
    bonus->Picked();
    // The bonus is left at its defaults, so this also fixes its default factor at 2.
    EXPECT_FLOAT_EQ(r.level->Speed(), speed * 2.0f);
}

} // namespace
} // namespace pw::game
