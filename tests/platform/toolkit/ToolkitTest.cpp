/*
 * Runs the toolkit services inside test worlds and checks what a caller sees: event delivery,
 * object pools, achievements and scores kept in a settings file, and the status of a run. The
 * tests fetch services from a world or add components to its objects, then step frames where time
 * or start-up matters. Pool tests take their templates from MakeTemplate, which registers them
 * with the world's assets, so the world has to exist before a pool is set up.
 */
#include "platform/core/Asset.h"
#include "platform/core/SettingsStore.h"
#include "platform/toolkit/Achievements.h"
#include "platform/toolkit/HighScores.h"
#include "platform/toolkit/MultipleObjectPooler.h"
#include "platform/toolkit/ObjectPooler.h"
#include "platform/toolkit/PoolableObject.h"
#include "platform/toolkit/RunManager.h"
#include "platform/toolkit/SimpleObjectPooler.h"
#include "platform/toolkit/ToolkitEvents.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pw::toolkit {
namespace {

// The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes. The
// returned reference comes from loading the path, not from the local pointer, so the template has
// to be added first.
AssetRef<Template> MakeTemplate(World& world, const std::string& path, const std::string& name) {
    auto templ = std::make_shared<Template>();
    templ->Data = Value::parse(R"({"name": ")" + name + R"(", "components": [{"type": "PoolableObject"}]})");
    world.Assets().Add(path, templ);
    return AssetRef<Template>(world.Assets().Load<Template>(path));
}

TEST(ToolkitEvents, ListenersHearEventsInOrderAndOnesRemovedDuringADeliveryAreSkipped) {
    test::TestWorld t;
    auto& bus = t.TheWorld.Get<ToolkitEvents>();
    std::vector<std::string> heard;
    int second = 0;
    // The callback reads second by reference because that id is assigned only after this listener
    // is registered. It runs again on the next event, where it unsubscribes the same id once more
    // and adds another late listener.
    bus.Subscribe([&](const std::string& e) {
        heard.push_back("a:" + e);
        bus.Unsubscribe(second);
        bus.Subscribe([&](const std::string& x) { heard.push_back("late:" + x); });
    });
    second = bus.Subscribe([&](const std::string& e) { heard.push_back("b:" + e); });
    bus.Send("GameStart");
    // Both b, just removed, and the late listener, just added, miss this delivery.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:GameStart"}));
    {
        ToolkitEventSubscription scoped;
        scoped.Listen(t.TheWorld, [&](const std::string& e) { heard.push_back("scoped:" + e); });
    }
    heard.clear();
    bus.Send("Jump");
    // The scoped listener ended with its block. Only one late entry appears, as the second late
    // listener was added during this very delivery.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:Jump", "late:Jump"}));
}

TEST(ObjectPooler, ADryPoolHandsOutNothingAndNeverGrowsPastItsMaximum) {
    test::TestWorld t;
    Object* o = t.Make("Rocks");
    auto* pool = o->Add<SimpleObjectPooler>();
    pool->GameObjectToPool = MakeTemplate(t.TheWorld, "Rock.json", "Rock");
    pool->PoolSize = 2;
    t.Step();
    EXPECT_EQ(pool->PooledCount(), 2u);
    for (int i = 0; i < 2; ++i) {
        Object* rock = pool->GetPooledObject();
        ASSERT_NE(rock, nullptr);
        rock->SetActive(true);
    }
    // Both rocks are in use and nothing has yet allowed the pool to grow, so the request yields
    // null.
    EXPECT_EQ(pool->GetPooledObject(), nullptr);
    pool->PoolCanExpand = true;
    pool->MaximumPoolSize = 3;
    Object* third = pool->GetPooledObject();
    ASSERT_NE(third, nullptr);
    third->SetActive(true);
    EXPECT_EQ(pool->GetPooledObject(), nullptr);
    EXPECT_EQ(pool->PooledCount(), 3u);
    // This leaves one idle rock among three, so the next request must yield that same object.
    third->Get<PoolableObject>()->ReturnToPool();
    EXPECT_EQ(pool->GetPooledObject(), third);
    pool->ClearPool();
    EXPECT_EQ(pool->ActiveCount(), 0u);
}

TEST(MultipleObjectPooler, HandsOutOnlyEnabledEntries) {
    test::TestWorld t;
    Object* o = t.Make("Ground");
    auto* pool = o->Add<MultipleObjectPooler>();
    for (const char* name : {"Flat", "Hill", "Tunnel"}) {
        pool->Pool.push_back({MakeTemplate(t.TheWorld, std::string(name) + ".json", name), 3, true});
    }
    t.Step();
    // The entries are switched off after the pool was filled, so the setting has to be read at
    // each request: Flat and Hill pieces are passed over.
    pool->Pool[0].Enabled = false;
    pool->Pool[1].Enabled = false;
    for (int i = 0; i < 3; ++i) {
        Object* piece = pool->GetPooledObject();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->Name(), "Tunnel");
        piece->SetActive(true);
    }
    EXPECT_EQ(pool->GetPooledObject(), nullptr); // the only enabled entry is dry
    pool->Pool[1].Enabled = true;
    Object* hill = pool->GetPooledObject();
    ASSERT_NE(hill, nullptr);
    EXPECT_EQ(hill->Name(), "Hill");
}

TEST(Achievements, UnlocksAndProgressSurviveARestartOfTheStore) {
    std::string dir = test::MakeTempDir();
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.SettingsFile = dir + "/settings.json";
    {
        test::TestWorld t(options);
        auto& service = t.TheWorld.Get<AchievementService>();
        service.Define({"jumper", "Jumper", 3});
        service.AddProgress("jumper", 2);
        service.UnlockAchievement("nobody");
        EXPECT_TRUE(t.Log.Has(LogLevel::Warning, "Achievements: no achievement named 'nobody'"));
        EXPECT_FALSE(service.IsUnlocked("jumper"));
        EXPECT_TRUE(HighScores::Submit(t.TheWorld, 40.0f));
        // 30 does not beat the stored 40, so it is refused, and the second world still reads 40 as
        // the best.
        EXPECT_FALSE(HighScores::Submit(t.TheWorld, 30.0f));
        t.TheWorld.Settings().Save();
    }
    test::TestWorld again(options);
    auto& service = again.TheWorld.Get<AchievementService>();
    // The definition is given again in the new world, while the count of 2 comes from the settings
    // file; one more reaches the target of 3.
    service.Define({"jumper", "Jumper", 3});
    EXPECT_EQ(service.Progress("jumper"), 2);
    service.AddProgress("jumper", 1);
    EXPECT_TRUE(service.IsUnlocked("jumper"));
    EXPECT_FLOAT_EQ(HighScores::Best(again.TheWorld), 40.0f);
}

TEST(RunManager, PausingStopsTimeAndPointsAndUnpausingGivesThemBack) {
    test::TestWorld t;
    auto* run = t.Make("Run")->Add<RunManager>();
    run->SetPointsPerSecond(10.0f);
    run->AutoIncrementScore(true);
    run->SetStatus(RunStatus::GameInProgress);
    t.StepSeconds(1.0);
    EXPECT_NEAR(run->Points(), 10.0f, 0.5f);
    std::vector<std::string> events;
    ToolkitEventSubscription sub;
    // Listening starts once the run is in progress, so the list holds just what pausing sends.
    sub.Listen(t.TheWorld, [&](const std::string& e) { events.push_back(e); });
    run->Pause();
    EXPECT_EQ(events, (std::vector<std::string>{"Pause"}));
    float points = run->Points();
    t.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(run->Points(), points);
    EXPECT_EQ(run->Status(), RunStatus::Paused);
    run->UnPause();
    EXPECT_EQ(run->Status(), RunStatus::GameInProgress);
    EXPECT_EQ(t.TheWorld.GetTime().TimeScale, 1.0);
}

} // namespace
} // namespace pw::toolkit
