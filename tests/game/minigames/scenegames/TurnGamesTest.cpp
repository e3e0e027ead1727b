#include "game/pointer/PointerWorld.h"

#include "game/minigames/scenegames/CDController.h"
#include "game/minigames/scenegames/ClockPointer.h"
#include "game/minigames/scenegames/DontLetTheSunGoDownOnMe.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sound/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pw::game {
namespace {

// Turns an object about z by degrees per frame (negative: clockwise) for a number of frames.
// Objects start at z = 0, so the first clockwise frame crosses 0/360 and counts as nothing.
void Turn(test::PointerWorld& p, Object& o, float degreesPerFrame, int frames) {
    for (int i = 0; i < frames; ++i) {
        o.SetEulerAngles(Vec3(0.0f, 0.0f, o.EulerAngles().z + degreesPerFrame));
        p.t.Step();
    }
}

TEST(CDController, ClockwiseTurningPastTheLimitSendsOptionSelect2Once) {
    test::PointerWorld p;
    StateMachine* machine = p.MakeCounter("Scene", "OptionSelect2");
    Object* disc = p.t.Make("Disc");
    auto* cd = disc->Add<CDController>();
    cd->_externalStateMachine = Ref<StateMachine>(machine);
    p.t.Step();
    Turn(p, *disc, -10.0f, 19); // 180 degrees: not past the limit yet
    EXPECT_NEAR(cd->TotalAngles(), 180.0f, 0.01f);
    EXPECT_EQ(machine->CurrentState(), "S0");
    Turn(p, *disc, -10.0f, 1);
    EXPECT_EQ(machine->CurrentState(), "S1");
    EXPECT_FALSE(cd->IsEnabled());
    Turn(p, *disc, -10.0f, 5);
    EXPECT_EQ(machine->CurrentState(), "S1");
}

TEST(CDController, AnticlockwiseCountsBackAndJumpsAreIgnored) {
    test::PointerWorld p;
    Object* disc = p.t.Make("Disc");
    auto* cd = disc->Add<CDController>();
    p.t.Step();
    Turn(p, *disc, -10.0f, 10);
    Turn(p, *disc, 10.0f, 4);
    EXPECT_NEAR(cd->TotalAngles(), 50.0f, 0.01f);
    Turn(p, *disc, -60.0f, 1); // a jump of 60 degrees in one frame counts as nothing
    EXPECT_NEAR(cd->TotalAngles(), 50.0f, 0.01f);
}

// A clock with the default four turns, three hidden pictures and a ticking sound source.
struct Clock {
    explicit Clock(test::PointerWorld& p) {
        machine = p.MakeCounter("Scene", "EndGameExternal", 200);
        hand = p.t.Make("BigHand");
        clock = hand->Add<ClockPointer>();
        source = hand->Add<AudioSource>();
        small = p.t.Make("SmallHand");
        clock->SmallClockPointer = Ref<Object>(small);
        clock->TargetStateMachine = Ref<StateMachine>(machine);
        for (int i = 0; i < 3; ++i) {
            Object* o = p.t.Make("Hidden" + std::to_string(i));
            auto* sprite = o->Add<SpriteRenderer>();
            sprite->Color.a = 0.0f;
            hidden.push_back(sprite);
            clock->HiddenObjects.emplace_back(o);
        }
        p.t.Step();
    }
    StateMachine* machine = nullptr;
    Object* hand = nullptr;
    Object* small = nullptr;
    ClockPointer* clock = nullptr;
    AudioSource* source = nullptr;
    std::vector<SpriteRenderer*> hidden;
};

// Turns the big hand clockwise 10 degrees a frame until the count passes a value; the count
// loses a frame's turn at each crossing of 0/360, so the frames are not counted in advance.
// Checks before each frame that check() holds, and returns after the frame that passes.
template <class Check> void TurnPast(test::PointerWorld& p, Clock& c, float total, Check check) {
    for (int i = 0; i < 400 && c.clock->TotalAngles() <= total; ++i) {
        check();
        Turn(p, *c.hand, -10.0f, 1);
    }
    ASSERT_GT(c.clock->TotalAngles(), total);
}

TEST(ClockPointer, FourFullTurnsEndTheGameOnEveryFrameAfter) {
    test::PointerWorld p;
    Clock c(p);
    EXPECT_FLOAT_EQ(c.clock->MaxAngles(), 1680.0f);
    EXPECT_FLOAT_EQ(c.clock->TotalAngles(), 240.0f);
    // 1440 degrees of net clockwise turning: from 240 to beyond 1680.
    TurnPast(p, c, 1680.0f, [&] { EXPECT_EQ(c.machine->CurrentState(), "S0"); });
    EXPECT_EQ(c.machine->CurrentState(), "S1");
    float before = c.clock->TotalAngles();
    Turn(p, *c.hand, -10.0f, 2);
    EXPECT_EQ(c.machine->CurrentState(), "S3");
    // The small hand follows at a sixth of the big hand's speed, from its start at 240 / 6, set
    // from the count before the frame's turn.
    float z = std::fmod(-(before + 10.0f) / 6.0f + 720.0f, 360.0f);
    EXPECT_NEAR(c.small->LocalEulerAngles().z, z, 0.1f);
}

TEST(ClockPointer, HiddenPicturesReplaceOneAnotherAtEqualSteps) {
    test::PointerWorld p;
    Clock c(p);
    TurnPast(p, c, 560.0f, [&] { EXPECT_EQ(c.clock->CurrentHiddenIndex(), 1); }); // a third of 1680
    EXPECT_EQ(c.clock->CurrentHiddenIndex(), 2);
    p.t.StepSeconds(0.8);
    EXPECT_FLOAT_EQ(c.hidden[0]->Color.a, 1.0f);
    EXPECT_FLOAT_EQ(c.hidden[1]->Color.a, 0.0f);
    TurnPast(p, c, 1120.0f, [&] { EXPECT_EQ(c.clock->CurrentHiddenIndex(), 2); });
    p.t.StepSeconds(0.8);
    EXPECT_FLOAT_EQ(c.hidden[0]->Color.a, 0.0f);
    EXPECT_FLOAT_EQ(c.hidden[1]->Color.a, 1.0f);
    EXPECT_FLOAT_EQ(c.hidden[2]->Color.a, 0.0f);
    EXPECT_EQ(c.clock->CurrentHiddenIndex(), 3);
}

TEST(ClockPointer, TicksAlternateTwoPitchesAtEveryTenthOfTheWay) {
    test::PointerWorld p;
    Clock c(p);
    c.source->Pitch = 0.5f;
    // The count starts at 240 of 1680 (one seventh): the first tick is past 0.2 of the way, at 336.
    TurnPast(p, c, 336.0f, [&] { EXPECT_FLOAT_EQ(c.source->Pitch, 0.5f); });
    EXPECT_FLOAT_EQ(c.source->Pitch, 1.0f);
    TurnPast(p, c, 504.0f, [&] { EXPECT_FLOAT_EQ(c.source->Pitch, 1.0f); });
    EXPECT_FLOAT_EQ(c.source->Pitch, 0.8f);
    TurnPast(p, c, 672.0f, [&] { EXPECT_FLOAT_EQ(c.source->Pitch, 0.8f); });
    EXPECT_FLOAT_EQ(c.source->Pitch, 1.0f);
}

struct Sunset {
    explicit Sunset(test::PointerWorld& p) {
        machine = p.MakeCounter("Scene", "EndGameExternal");
        sun = p.t.Make("Sun");
        sun->SetPosition(Vec3(0.0f, 3.7f, 0.0f));
        game = sun->Add<DontLetTheSunGoDownOnMe>();
        game->TargetStateMachine = Ref<StateMachine>(machine);
        for (int i = 0; i < 2; ++i) {
            sky.push_back(p.t.Make("Sky")->Add<SpriteRenderer>());
            game->SkyRenderers.emplace_back(sky.back());
        }
        p.t.Step();
    }
    StateMachine* machine = nullptr;
    Object* sun = nullptr;
    DontLetTheSunGoDownOnMe* game = nullptr;
    std::vector<SpriteRenderer*> sky;
};

TEST(DontLetTheSunGoDownOnMe, TheSkyFadesAsTheSunSinksAndTheGameEndsWhenItIsDown) {
    struct Case {
        float y;
        float alpha;
        bool ended;
    };
    const Case cases[] = {{5.0f, 1.0f, false},
                          {3.7f, 1.0f, false},
                          {2.2f, 0.5f, false},
                          {0.7f, 0.0f, true},
                          {-1.0f, 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        test::PointerWorld p;
        Sunset s(p);
        s.sun->SetPosition(Vec3(0.0f, c.y, 0.0f));
        p.t.Step();
        EXPECT_NEAR(s.sky[0]->Color.a, c.alpha, 1e-4f);
        EXPECT_NEAR(s.sky[1]->Color.a, c.alpha, 1e-4f);
        EXPECT_EQ(s.machine->CurrentState(), c.ended ? "S1" : "S0");
        EXPECT_EQ(s.game->IsEnabled(), !c.ended);
    }
}

} // namespace
} // namespace pw::game
