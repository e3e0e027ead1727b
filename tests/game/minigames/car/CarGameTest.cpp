/*
 * Runs the car minigame in a stepped physics world and checks traffic, scoring, crashes, winning
 * and the way the car glides home. The fixture wires car, camera dragger, story and score text to
 * one CarGameHandler, which keeps the score, level and crash count. Tests add their crossing
 * objects first, since starting the game is what activates the ones registered with the handler,
 * and then advance time to just before or after a known moment. Positions are sometimes set by
 * hand to force a contact without waiting for traffic. The last test runs a PickupItem alone,
 * without a handler.
 */
#include "game/pointer/PointerWorld.h"

#include "game/minigames/car/CarGameHandler.h"
#include "game/minigames/car/CarGamePlayer.h"
#include "game/minigames/car/MoveCar.h"
#include "game/minigames/car/MoveCollectable.h"
#include "game/minigames/car/PickupItem.h"
#include "game/pointer/RagdollDragger.h"
#include "platform/comic/StepSequencer.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pw::game {
namespace {

// A road seen from above (no gravity): the player's car at (0, -3) with a body child, the
// camera with the ragdoll dragger, a story of four steps, a score text, and crossing objects
// made by each test.
class CarGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        p.W().Get<Physics2D>().SetGravity(Vec2(0.0f));
        Camera* camera = p.MakeCamera("RoadCamera");
        camera->IsMain = true;
        draggerObject = p.t.Make("Dragger", &camera->GetObject());
        draggerObject->Add<Rigidbody2D>()->BodyType = RigidbodyType::Kinematic;
        draggerObject->Add<SpringJoint2D>();
        // Hidden at first, so tests can see the game show it at the start and hide it after a win.
        draggerObject->SetActive(false);
        auto* dragger = camera->GetObject().Add<RagdollDragger>();
        dragger->dragger = Ref<Object>(draggerObject);

        car = p.t.Make("Car");
        car->SetTag("Player");
        car->SetLayer(8);
        car->SetPosition(Vec3(0.0f, -3.0f, 0.0f));
        carBody = p.t.Make("Body", car);
        car->Add<Rigidbody2D>();
        car->Add<BoxCollider2D>()->Size = Vec2(1.0f, 2.0f);
        player = car->Add<CarGamePlayer>();

        sequencer = p.t.Make("Story")->Add<StepSequencer>();
        sequencer->Steps.resize(4);
        score = p.t.Make("Score")->Add<RichText>();

        handler = p.t.Make("Game")->Add<CarGameHandler>();
        handler->_navigator = Ref<Navigator>(p.t.Make("Navigator")->Add<Navigator>());
        handler->PlayerObject = Ref<Object>(car);
        handler->GameCamera = Ref<Camera>(camera);
        // Level 0 needs 2 points and level 1 needs 3; there is no goal for a level beyond these.
        handler->_goalScores = {2, 3};
        handler->_scoreTMP = Ref<RichText>(score);
        // The listeners count events separately from the score, because a bump raises an event
        // without changing the score.
        handler->HeartHitEvent.AddListener([this](const std::vector<Value>&) { ++hearts; });
        handler->CarHitEvent.AddListener([this](const std::vector<Value>&) { ++hits; });
        player->_gameHandler = Ref<CarGameHandler>(handler);
    }

    // Makes one crossing object and registers it with the handler. Call it before Start, or the
    // object misses the activation. Direction 1 runs down from y = 8, -1 runs up from y = -8, and
    // 0 stays put.
    template <class T> T* Crossing(const std::string& name, int direction, float speed, const char* tag) {
        Object* o = p.t.Make(name);
        o->SetTag(tag);
        // Far outside the lanes, which end at x = 3.2 at most, so nothing touches the car before
        // the game places the object.
        o->SetPosition(Vec3(20.0f, 0.0f, 0.0f));
        p.t.Make("Sprite", o);
        o->Add<Rigidbody2D>()->GravityScale = 0.0f;
        auto* box = o->Add<BoxCollider2D>();
        box->Size = Vec2(0.8f, 0.8f);
        // Hearts are triggers and can overlap the car without pushing it; cars are solid and
        // collide.
        box->IsTrigger = std::string(tag) == "Grabbable";
        T* mover = o->Add<T>();
        mover->_moveDirection = direction;
        mover->_speed = speed;
        handler->_crossingObjects.emplace_back(mover);
        return mover;
    }

    // The step lets the components start up before the game is activated.
    void Start() {
        p.t.Step();
        handler->ActivateGame();
    }

    // The world owns the objects behind the raw pointers below, so those are valid only as long as
    // this member lives.
    test::PointerWorld p;
    Object* draggerObject = nullptr;
    Object* car = nullptr;
    Object* carBody = nullptr;
    CarGamePlayer* player = nullptr;
    StepSequencer* sequencer = nullptr;
    RichText* score = nullptr;
    CarGameHandler* handler = nullptr;
    int hearts = 0;
    int hits = 0;
};

TEST_F(CarGameTest, TrafficWaitsAtItsEdgeInItsOwnLanes) {
    struct Case {
        int direction;
        bool heart;
        float y;
        Vec2 lanes;
    };
    // Cars keep to a range of lanes that depends on their direction, while hearts use the same
    // wide range both ways. The edge depends on direction alone.
    const Case cases[] = {{1, false, 8.0f, {-7.3f, -3.5f}},
                          {-1, false, -8.0f, {-1.4f, 2.7f}},
                          {1, true, 8.0f, {-7.0f, 3.2f}},
                          {-1, true, -8.0f, {-7.0f, 3.2f}}};
    std::vector<MoveObject*> movers;
    for (const Case& c : cases) {
        // The cast gives both branches of the conditional one common pointer type.
        movers.push_back(c.heart ? static_cast<MoveObject*>(
                                       Crossing<MoveCollectable>("Heart", c.direction, 4.0f, "Grabbable"))
                                 : Crossing<MoveCar>("Car", c.direction, 4.0f, "Obstacle"));
    }
    Start();
    // Half a second is inside the one-second wait, so every object is placed but none has been
    // launched.
    p.t.StepSeconds(0.5);
    for (std::size_t i = 0; i < movers.size(); ++i) {
        SCOPED_TRACE(i);
        Vec3 at = movers[i]->GetObject().Position();
        EXPECT_FLOAT_EQ(at.y, cases[i].y);
        EXPECT_GE(at.x, cases[i].lanes.x);
        EXPECT_LE(at.x, cases[i].lanes.y);
        EXPECT_EQ(movers[i]->MoveBoundsX(), cases[i].lanes);
    }
}

TEST_F(CarGameTest, ACarCrossesAndIsRecycledAtTheFarEdge) {
    MoveCar* mover = Crossing<MoveCar>("Car", 1, 8.0f, "Obstacle");
    Start();
    // About 0.2 s of travel at 8 units a second is 1.6 units, which puts the car near y = 6.4,
    // inside the bounds below.
    p.t.StepSeconds(1.2); // waits 1 s at the top, then moves down at 8 units a second
    float y = mover->GetObject().Position().y;
    EXPECT_LT(y, 8.0f);
    EXPECT_GT(y, 5.0f);
    // The 16 units from edge to edge take 2 s, so the car arrives about 3 s after the start. At
    // 3.2 s it is in its next one-second wait.
    p.t.StepSeconds(2.0); // past y = -8: back at the top, waiting
    EXPECT_FLOAT_EQ(mover->GetObject().Position().y, 8.0f);
}

TEST_F(CarGameTest, TheStartWaitDelaysOnlyTheFirstLaunch) {
    MoveCar* mover = Crossing<MoveCar>("Car", 1, 8.0f, "Obstacle");
    mover->_startWaitTime = 3.0f;
    Start();
    // The first launch comes after 3 + 1 = 4 s: at 3.8 s the car still waits, at 4.2 s it is
    // moving.
    p.t.StepSeconds(3.8);
    EXPECT_FLOAT_EQ(mover->GetObject().Position().y, 8.0f);
    p.t.StepSeconds(0.4);
    EXPECT_LT(mover->GetObject().Position().y, 8.0f);
    // A reset brings back only the usual one-second wait; with the start wait included, 1.2 s
    // would be too short to see movement.
    mover->ResetObject();
    p.t.StepSeconds(1.2);
    EXPECT_LT(mover->GetObject().Position().y, 8.0f);
}

TEST_F(CarGameTest, WithoutADirectionAnObjectNeverMoves) {
    MoveCar* mover = Crossing<MoveCar>("Car", 0, 8.0f, "Obstacle");
    Start();
    p.t.StepSeconds(3.0);
    // The object keeps the y = 0 it was made at, so it was not even moved to an edge.
    EXPECT_FLOAT_EQ(mover->GetObject().Position().y, 0.0f);
    EXPECT_TRUE(mover->GetObject().ActiveSelf());
}

TEST_F(CarGameTest, TrafficIsHiddenUntilTheGameStarts) {
    MoveCar* mover = Crossing<MoveCar>("Car", 1, 8.0f, "Obstacle");
    // The objects hide themselves during these frames, before any call to the handler.
    p.t.Step(3);
    EXPECT_FALSE(mover->IsActive);
    EXPECT_FALSE(mover->GetObject().ActiveSelf());
    handler->ActivateGame();
    EXPECT_TRUE(mover->GetObject().ActiveSelf());
    EXPECT_TRUE(draggerObject->ActiveSelf());
    EXPECT_EQ(score->GetText(), "0/2");
}

TEST_F(CarGameTest, AHeartOnTheCarScoresAndGoesBackToItsEdge) {
    // With speed 0 the heart stays where the test puts it, so contact does not depend on timing.
    MoveCollectable* heart = Crossing<MoveCollectable>("Heart", 1, 0.0f, "Grabbable");
    Start();
    p.t.Step();
    heart->GetObject().SetPosition(car->Position());
    // Contacts are found by the physics step, so a few frames must pass before the score changes.
    p.t.Step(3);
    EXPECT_EQ(handler->CurrentScore(), 1);
    EXPECT_EQ(hearts, 1);
    EXPECT_EQ(score->GetText(), "1/2");
    EXPECT_FLOAT_EQ(heart->GetObject().Position().y, 8.0f);
}

TEST_F(CarGameTest, AHeartOutOfTheGameIsHiddenAndScoresNothing) {
    MoveCollectable* heart = Crossing<MoveCollectable>("Heart", 1, 0.0f, "Grabbable");
    Start();
    p.t.Step();
    // Only the flag is cleared; hiding the object and ignoring the contact are left to the game
    // code.
    heart->IsActive = false;
    heart->GetObject().SetPosition(car->Position());
    p.t.Step(3);
    EXPECT_EQ(handler->CurrentScore(), 0);
    EXPECT_EQ(hearts, 0);
    EXPECT_FALSE(heart->GetObject().ActiveSelf());
}

TEST_F(CarGameTest, BumpingACarKnocksItAwayAndChangesNoScore) {
    MoveCar* other = Crossing<MoveCar>("Other", 1, 0.0f, "Obstacle");
    Start();
    // Gives the bump a point that it could take away, since a score of 0 could not show a loss.
    handler->AddScore();
    p.t.StepSeconds(1.1); // launched (with no speed)
    // The half sizes add up to 0.9 across and 1.4 along the road, so an offset of 0.5 and 1.2
    // makes the boxes overlap slightly and pushes the other car up and to the right.
    other->GetObject().SetPosition(car->Position() + Vec3(0.5f, 1.2f, 0.0f));
    p.t.Step(3);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(other->IsHit());
    EXPECT_EQ(handler->CurrentScore(), 1);
    EXPECT_EQ(handler->CurrentLevel(), 0);
    // Knocked away up and to the right; it comes back once it has left the square, not at y = -8.
    for (int i = 0; i < 600 && other->IsHit(); ++i) {
        p.t.Step();
    }
    EXPECT_FALSE(other->IsHit());
    EXPECT_FLOAT_EQ(other->GetObject().Position().y, 8.0f);
}

TEST_F(CarGameTest, ReachingTheGoalStopsTrafficGlidesBackAndStepsTheStory) {
    MoveCar* other = Crossing<MoveCar>("Other", 1, 4.0f, "Obstacle");
    Start();
    // Moves the car 2 units off home on both axes, so there is a glide of sqrt(8), about 2.83
    // units, to observe.
    car->SetPosition(Vec3(2.0f, -1.0f, 0.0f));
    handler->AddScore();
    handler->AddScore();
    p.t.Step();
    // The win is handled in stages: traffic stops and the score is cleared first, then the dragger
    // is hidden, and the story steps while the car is on its way home.
    EXPECT_FALSE(other->IsActive);
    EXPECT_EQ(handler->CurrentScore(), 0);
    EXPECT_EQ(score->GetText(), "2/2"); // the old score stays until the next level starts
    p.t.StepSeconds(0.2);
    EXPECT_FALSE(handler->GameActive);
    EXPECT_FALSE(draggerObject->ActiveSelf());
    // The step is due at about 0.57 s, with 1.41 being half the distance: not yet reached here at
    // 0.2 s, but passed at 0.7 s.
    EXPECT_EQ(sequencer->TargetStep, 0);
    p.t.StepSeconds(0.5); // distance sqrt(8): the step comes after 0.1 + 1.41 / 3 s
    EXPECT_EQ(sequencer->TargetStep, 1);
    EXPECT_EQ(handler->CurrentLevel(), 1);
    p.t.StepSeconds(1.0);
    EXPECT_NEAR(car->Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(car->Position().y, -3.0f, 1e-3f);

    // The next level does not begin by itself; it takes another activation, which shows the new
    // goal of 3 and wakes the traffic.
    handler->ActivateGame();
    EXPECT_EQ(score->GetText(), "0/3");
    EXPECT_TRUE(other->IsActive);
}

TEST_F(CarGameTest, TheThirdCrashOfALevelStartsItOverAndTellsTheHelp) {
    // Set before the start; the test without this setting shows that bumps then lose nothing.
    handler->CrashesPerFailure = 3;
    int failures = 0;
    handler->LevelFailedEvent.AddListener([&](const std::vector<Value>&) { ++failures; });
    Start();
    handler->AddScore();
    struct Bump {
        double After; // seconds after the last bump
        int Crashes;  // counted in the level afterwards
        int Score;
    };
    // A bump within the grace second is the same crash; the third crash empties the level.
    const Bump bumps[] = {{0.0, 1, 1}, {0.5, 1, 1}, {1.1, 2, 1}, {1.1, 0, 0}};
    // The bumps fall at 0, 0.5, 1.6 and 2.7 s. The second is ignored as a repeat, the third is
    // crash 2, and the fourth is crash 3, which sets both crashes and score back to 0.
    for (const Bump& b : bumps) {
        p.t.StepSeconds(b.After);
        // Called directly and not through a collision, so the spacing between bumps is exact.
        handler->OnObstacleHit();
        EXPECT_EQ(handler->Crashes(), b.Crashes) << b.After;
        EXPECT_EQ(handler->CurrentScore(), b.Score) << b.After;
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(hits, 4); // every bump still honks
    EXPECT_EQ(score->GetText(), "0/2");
    EXPECT_TRUE(handler->GameActive); // the level goes on from the start
    EXPECT_EQ(handler->CurrentLevel(), 0);
}

TEST_F(CarGameTest, WithoutACrashLimitBumpsNeverLoseALevel) {
    int failures = 0;
    handler->LevelFailedEvent.AddListener([&](const std::vector<Value>&) { ++failures; });
    Start();
    handler->AddScore();
    // Six bumps 1.5 s apart all fall outside the grace second, so a limit of three would have
    // failed the level twice.
    for (int i = 0; i < 6; ++i) {
        p.t.StepSeconds(1.5);
        handler->OnObstacleHit();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(handler->CurrentScore(), 1);
}

TEST_F(CarGameTest, TheHelpsSkipWinsTheLevelUnderWayAndEachLevelAfter) {
    Start();
    // The request is remembered: it wins this level without any points and wins the next one when
    // that is activated, with no second call.
    handler->WinGame();
    p.t.StepSeconds(1.5);
    EXPECT_EQ(handler->CurrentLevel(), 1);
    EXPECT_EQ(sequencer->TargetStep, 1);
    handler->ActivateGame(); // the next level, won as it starts
    p.t.StepSeconds(1.5);
    EXPECT_EQ(handler->CurrentLevel(), 2);
    EXPECT_EQ(sequencer->TargetStep, 2);
}

TEST_F(CarGameTest, HeartsComeDownOffTheCarsLane) {
    MoveCollectable* heart = Crossing<MoveCollectable>("Heart", 1, 0.0f, "Grabbable");
    heart->KeepAwayFrom = Ref<Object>(car);
    heart->KeepAwayDistance = 1.5f;
    Start();
    int left = 0;
    int right = 0;
    // With a distance of 1.5, a car at -6 blocks -7.5 to -4.5, so only lanes to its right remain;
    // at 2.5 it blocks 1 to 4, so only the left remains. At 0 both sides are open.
    for (float carX : {0.0f, -6.0f, 2.5f}) {
        car->SetPosition(Vec3(carX, -3.0f, 0.0f));
        // The lane is picked anew after each reset, so many rounds are needed to catch a bad pick.
        for (int i = 0; i < 40; ++i) {
            heart->ResetObject();
            p.t.Step(2);
            const float x = heart->GetObject().LocalPosition().x;
            // The small tolerance allows for float rounding when a lane lies exactly on a limit.
            EXPECT_GE(std::fabs(x - carX), 1.5f - 1e-4f) << "car at " << carX;
            EXPECT_GE(x, -7.0f - 1e-4f);
            EXPECT_LE(x, 3.2f + 1e-4f);
            (x < carX ? left : right) += 1;
        }
    }
    EXPECT_GT(left, 10); // both sides of the car are used
    EXPECT_GT(right, 10);
}

TEST_F(CarGameTest, EndGameDrivesTheCarOffTheTop) {
    Start();
    handler->EndGame();
    EXPECT_FALSE(handler->GameActive);
    EXPECT_EQ(handler->MoveTarget(), Vec3(0.0f, 8.0f, 0.0f));
    // The drive covers 11 units, from y = -3 to y = 8, and is over within 2.4 s.
    p.t.StepSeconds(2.4);
    EXPECT_NEAR(car->Position().y, 8.0f, 1e-3f);
}

TEST_F(CarGameTest, AGameStartedAgainAfterEndGamePullsTheCarToTheTop) {
    Start();
    handler->EndGame();
    // Ends the glide that EndGame started, so any movement seen from here on comes from the
    // handler pulling the car to its target.
    p.W().Get<Tweens>().Kill(car);
    handler->ActivateGame();
    p.t.Step(); // 0.3 units a frame towards (0, 8)
    EXPECT_NEAR(car->Position().y, -2.7f, 1e-3f);
    // The remaining 10.7 units at 0.3 a frame take 36 more frames. The target set by EndGame is
    // still in force after the new start.
    p.t.StepSeconds(1.0);
    EXPECT_NEAR(car->Position().y, 8.0f, 1e-3f);
}

TEST_F(CarGameTest, ALevelWithoutAGoalIsReportedAndNeverWon) {
    // An empty list leaves level 0 without a goal; the text then shows a dash in its place, and no
    // score can win.
    handler->_goalScores.clear();
    Start();
    handler->AddScore();
    p.t.Step(3);
    EXPECT_TRUE(handler->GameActive);
    EXPECT_EQ(score->GetText(), "1/-");
    EXPECT_TRUE(p.t.Log.HasContaining(LogLevel::Error, "_goalScores has no goal for level 0"));
}

TEST_F(CarGameTest, MissingReferencesAreReported) {
    // The dragger sits on the camera object, so a missing camera is reported as a missing
    // RagdollDragger.
    handler->GameCamera = {};
    handler->_navigator = {};
    Start();
    handler->AddScore();
    handler->AddScore();
    p.t.StepSeconds(3.0);
    EXPECT_TRUE(p.t.Log.HasContaining(LogLevel::Error, "carries no RagdollDragger"));
    EXPECT_TRUE(p.t.Log.HasContaining(LogLevel::Error, "_navigator is not set"));
    // The two points still win the level: missing references are logged but do not stop the game
    // from moving on.
    EXPECT_EQ(handler->CurrentLevel(), 1);
}

TEST(PickupItem, WaitsAtTheTopThenRunsDownAndStartsOver) {
    pw::test::TestWorld t;
    Object* o = t.Make("Item");
    auto* item = o->Add<PickupItem>();
    // Zero offsets make the wait exactly 1 s and the run exactly 2 s, which the timings below rely
    // on.
    item->_respawnWaitOffset = 0.0f;
    item->_runTimeOffset = 0.0f;
    item->_startDelayTime = 1.0f;
    t.Step();
    EXPECT_FLOAT_EQ(o->Position().y, 7.0f);
    t.StepSeconds(0.2);
    EXPECT_GE(o->Position().x, -6.2f);
    EXPECT_LE(o->Position().x, 6.2f);
    // At about 1.9 s the item is still waiting; the first run begins at 2 s.
    t.StepSeconds(1.7); // waits 1 + 1 s
    EXPECT_FLOAT_EQ(o->Position().y, 7.0f);
    // At about 3 s the run from y = 7 is half done, which puts the item near the middle of the
    // road at y = 0.
    t.StepSeconds(1.1); // half of the 2 s run
    EXPECT_NEAR(o->Position().y, 0.0f, 0.5f);
    t.StepSeconds(1.1); // the run is over: back at the top
    EXPECT_FLOAT_EQ(o->Position().y, 7.0f);
    // A pickup restarts the cycle at once from the top, wherever the item was.
    item->PickedUp();
    t.StepSeconds(1.5); // no start delay any more: the run began after 1 s
    EXPECT_LT(o->Position().y, 7.0f);
    // With the delay restored the wait is 2 s again, so after the same 1.5 s the item has not
    // moved.
    item->ResetLevel();
    t.StepSeconds(1.5); // the start delay is back
    EXPECT_FLOAT_EQ(o->Position().y, 7.0f);
}

} // namespace
} // namespace pw::game
