/*
 * Drives coroutines and delayed calls through a test world one frame at a time, and checks the
 * frame in which each piece of work runs. A small component records a label with the current frame
 * number at each stage of its routines, and counts the calls made to it by name. The tests step
 * the world and then compare those records with frame numbers worked out from 60 frames a second.
 */
#include "support/TestWorld.h"

#include "platform/core/RoutineScheduler.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

class Runner : public Component {
    PW_TYPE(Runner)
public:
    std::vector<std::pair<std::string, std::int64_t>> Marks;
    int Pings = 0;
    // Calls by name find only what is registered here, which is why Ping can be called later and
    // Pong is reported as unknown.
    static void Describe(TypeBuilder<Runner>& t) { t.Method("Ping", &Runner::Ping); }
    void Ping() { ++Pings; }
    void Mark(const std::string& what) { Marks.emplace_back(what, GetWorld().GetTime().FrameCount); }

    Routine Waits() {
        Mark("start");
        co_await NextFrame();
        Mark("next");
        co_await WaitSeconds(0.5);
        Mark("half");
        co_await NextPhysicsStep();
        Mark("physics");
        co_await EndOfFrame();
        Mark("end");
        co_await WaitRealSeconds(0.1);
        Mark("real");
    }
    Routine Child() {
        co_await NextFrame();
        Mark("child");
    }
    Routine Parent() {
        co_await Child();
        Mark("parent");
    }
    Routine Forever() {
        for (;;) {
            Mark("tick");
            co_await NextFrame();
        }
    }
};
PW_COMPONENT(Runner, Component)

std::int64_t FrameOf(const Runner& r, const std::string& what) {
    // Returns the frame of the first mark with that label. The -1 for a missing mark matches none
    // of the expected frames, so a wait that did not resume fails its check.
    for (const auto& [w, f] : r.Marks) {
        if (w == what) {
            return f;
        }
    }
    return -1;
}

TEST(Routines, EachWaitResumesAtItsMoment) {
    test::TestWorld t;
    Runner* r = t.Make("r")->Add<Runner>();
    t.Step(); // frame 1
    r->StartRoutine(r->Waits());
    EXPECT_EQ(FrameOf(*r, "start"), 1); // runs at once up to the first wait
    t.Step(70);
    EXPECT_EQ(FrameOf(*r, "next"), 2);
    // 0.5 s from frame 2 (t = 2/60) is reached at frame 32 (t = 32/60).
    EXPECT_EQ(FrameOf(*r, "half"), 32);
    // The next physics step (every 0.02 s) comes in frame 33, where the clock passes 0.54.
    EXPECT_EQ(FrameOf(*r, "physics"), 33);
    EXPECT_EQ(FrameOf(*r, "end"), 33);
    // 0.1 s is six frames of 1/60 s, so a wait begun in frame 33 ends in frame 39.
    EXPECT_EQ(FrameOf(*r, "real"), 39);
}

TEST(Routines, ParentResumesWhenItsChildFinishes) {
    test::TestWorld t;
    Runner* r = t.Make("r")->Add<Runner>();
    t.Step();
    r->StartRoutine(r->Parent());
    t.Step(3);
    ASSERT_EQ(r->Marks.size(), 2u);
    EXPECT_EQ(r->Marks[0].first, "child");
    EXPECT_EQ(r->Marks[1].first, "parent");
    // The parent goes on in the same frame in which its child ends; waiting for a child costs no
    // extra frame.
    EXPECT_EQ(r->Marks[0].second, r->Marks[1].second);
}

TEST(Routines, StopAndDestructionEndThem) {
    test::TestWorld t;
    Runner* r = t.Make("r")->Add<Runner>();
    t.Step();
    RoutineId id = r->StartRoutine(r->Forever());
    t.Step(2);
    // One tick when the routine starts, then one for each of the two frames stepped.
    EXPECT_EQ(r->Marks.size(), 3u);
    r->StopRoutine(id);
    t.Step(2);
    EXPECT_EQ(r->Marks.size(), 3u);

    r->StartRoutine(r->Forever());
    r->GetObject().SetActive(false); // deactivation ends routines too
    // Checked without a step in between: deactivation has to drop the routine at once, not at the
    // next frame.
    EXPECT_EQ(t.TheWorld.Routines().Count(), 0u);
    r->GetObject().SetActive(true);
    r->StartRoutine(r->Forever());
    t.TheWorld.Destroy(&r->GetObject());
    t.Step(2);
    EXPECT_EQ(t.TheWorld.Routines().Count(), 0u);
}

TEST(DelayedCalls, OperationCalledByNameAfterItsDelay) {
    test::TestWorld t;
    Runner* r = t.Make("r")->Add<Runner>();
    t.Step();
    r->CallLater("Ping", 0.1f);
    EXPECT_TRUE(r->IsCallPending("Ping"));
    t.Step(5); // t = 6/60 = 0.1
    // The call was made in frame 1, so it is due at 1/60 + 6/60 = 7/60. Five steps reach only
    // frame 6; the sixth step makes the call.
    EXPECT_EQ(r->Pings, 0);
    t.Step(1);
    EXPECT_EQ(r->Pings, 1);
    EXPECT_FALSE(r->IsCallPending("Ping"));

    r->CallLater("Ping", 0.05f);
    r->CancelCall("Ping");
    t.Step(10);
    EXPECT_EQ(r->Pings, 1);

    r->CallRepeating("Ping", 0.0f, 0.1f);
    // Thirteen steps cover about 0.217 s, past the repeat at +0.2 and short of the one at +0.3.
    // That adds three calls to the one already counted.
    t.Step(13);
    EXPECT_EQ(r->Pings, 4); // at once, then at +0.1 and +0.2
}

TEST(DelayedCalls, UnknownOperationIsReported) {
    test::TestWorld t;
    Runner* r = t.Make("r")->Add<Runner>();
    r->CallLater("Pong", 0.0f);
    t.Step();
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "Delayed call: Runner on r has no operation named Pong"));
}

} // namespace
} // namespace pw
