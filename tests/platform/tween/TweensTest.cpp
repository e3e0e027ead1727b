/*
 * Drives the tween service frame by frame through the fixture and checks values, callbacks, counts
 * and handles after known times. A tween writes either through a setter function or straight to a
 * float or vector by pointer, and many tests run the two kinds side by side as twins that must
 * agree exactly after each frame. The rest pin the order of events: when a delay ends, which tween
 * writes last, what a callback may change in the middle of a pass, and when a tween whose target
 * has gone stops. Locals are written by address or reference, so their tweens must end, or the
 * world stop stepping, before they go out of scope.
 */
#include "TweenFixture.h"

#include <iterator>

namespace pw {
namespace {

using test::TweenFixture;
using TweensTest = TweenFixture;

// Frames of 1/16 s are exact in binary, so 8 frames make exactly half the duration and 16 the
// whole. The end value is therefore compared without a tolerance, and the further second shows
// that completion is not reported twice.
TEST_F(TweensTest, AValueTweenPassesItsEasedValuesAndEndsExactlyAtTheEnd) {
    Object* owner = T.Make("Owner");
    Linear(owner, 1.0f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Value, 5.0f);
    EXPECT_EQ(Completions, 0);
    Seconds(0.5);
    EXPECT_EQ(Value, 10.0f);
    EXPECT_EQ(Completions, 1);
    Seconds(1.0);
    EXPECT_EQ(Completions, 1);
    EXPECT_EQ(Service.ActiveCount(), 0);
}

TEST_F(TweensTest, NewTweensTakeTheLibraryDefaultEaseOutQuad) {
    Tween& tween = Service.FromTo<float>(
        nullptr, [this](float v) { Value = v; }, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(tween.GetEase(), Ease::OutQuad);
    // Out-quad at half time: 1 - 0.5^2 = 0.75.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Value, 0.75f);

    // The first tween is still running and writes the same float, reaching 1 in the last frame
    // below. The check reads 0.25, in-quad at half time, because the tween made later writes after
    // it.
    Service.DefaultEase = Ease::InQuad;
    Service.FromTo<float>(
        nullptr, [this](float v) { Value = v; }, 0.0f, 1.0f, 1.0f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Value, 0.25f);
}

TEST_F(TweensTest, ADelayedTweenStartsFromWhereTheValueIsWhenTheDelayEnds) {
    Value = 2.0f;
    bool updated = false;
    // The start value is not given but read through the getter, and only when the delay is over.
    // Reading it at creation would start the tween from 2 and give 3 instead of 3.5 at its half
    // time.
    Service
        .To<float>(
            nullptr, [this] { return Value; }, [this](float v) { Value = v; }, 4.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnUpdate([&] { updated = true; });
    Seconds(0.25);
    EXPECT_FALSE(updated);
    Value = 3.0f; // moved by someone else while the tween waits
    Seconds(0.25);
    // The delay ends exactly on this frame, so the tween has no progress yet and the value still
    // reads 3.
    EXPECT_EQ(Value, 3.0f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Value, 3.5f);
    Seconds(0.5);
    EXPECT_EQ(Value, 4.0f);
}

TEST_F(TweensTest, RestartLoopsJumpBackAndCompleteOnceAfterTheLast) {
    Linear(nullptr, 1.0f).SetLoops(3, LoopType::Restart);
    Seconds(1.25);
    // 1.25 s is a quarter into the second loop, and 2.25 s below is a quarter into the third, so
    // both read 2.5.
    EXPECT_FLOAT_EQ(Value, 2.5f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(Value, 2.5f);
    EXPECT_EQ(Completions, 0);
    Seconds(0.75);
    // The last loop stays at its end value; wrapping round as the earlier loops do would put it
    // back at 0.
    EXPECT_EQ(Value, 10.0f);
    EXPECT_EQ(Completions, 1);
}

TEST_F(TweensTest, LoopsKeepTheirLengthWhenFramesDoNotDivideThem) {
    // A loop of 0.3 s is 4.8 frames, so the time left over at a loop's end has to carry into the
    // next. At 1.0 s three loops have used 0.9 s and 0.1 / 0.3 of the fourth is done, giving
    // 3.333. Loops rounded up to 5 frames would read about 2.08.
    Linear(nullptr, 0.3f).SetLoops(4);
    Seconds(1.0); // three loops and a third
    EXPECT_NEAR(Value, 10.0f / 3.0f, 1e-3f);
    EXPECT_EQ(Completions, 0);
    Seconds(0.25); // 1.25 s: the fourth loop ended at 1.2 s
    EXPECT_EQ(Completions, 1);
}

TEST_F(TweensTest, YoyoLoopsPlayEverySecondLoopBackwards) {
    struct Case {
        int loops;
        float at1_25;
        float final;
    };
    // At 1.25 s the second loop is a quarter of its way back, 10 - 2.5 = 7.5. An even number of
    // loops ends where the tween began, an odd number at the end value.
    for (Case c : {Case{2, 7.5f, 0.0f}, Case{3, 7.5f, 10.0f}}) {
        SCOPED_TRACE(c.loops);
        // The counter belongs to the fixture and would otherwise carry over from the case before.
        Completions = 0;
        Linear(nullptr, 1.0f).SetLoops(c.loops, LoopType::Yoyo);
        Seconds(1.25);
        EXPECT_FLOAT_EQ(Value, c.at1_25);
        Seconds(c.loops - 1.25);
        EXPECT_EQ(Value, c.final);
        EXPECT_EQ(Completions, 1);
    }
}

TEST_F(TweensTest, AYoyoLegMirrorsTheEaseInTime) {
    Service
        .FromTo<float>(
            nullptr, [this](float v) { Value = v; }, 0.0f, 1.0f, 1.0f)
        .SetEase(Ease::InQuad)
        .SetLoops(2, LoopType::Yoyo);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(Value, 0.0625f);
    Seconds(1.5); // a quarter before the end of the way back
    // The way back evaluates the curve at mirrored time, in-quad at 0.25 = 0.0625. Running the
    // curve forwards and turning its result round would give 1 - 0.75^2 = 0.4375.
    EXPECT_FLOAT_EQ(Value, 0.0625f);
}

TEST_F(TweensTest, EndlessLoopsNeverCompleteButCompleteOnRequestAtTheEndValue) {
    Linear(nullptr, 1.0f).SetLoops(-1, LoopType::Yoyo).SetId("Forever");
    Seconds(10.5);
    EXPECT_TRUE(Service.IsActive("Forever"));
    // Ten full loops are done and the eleventh runs forwards, so half a loop in reads 5.
    EXPECT_FLOAT_EQ(Value, 5.0f);
    EXPECT_EQ(Completions, 0);
    // Completing an endless yoyo goes to the end value, 10, and not to the start value where every
    // second loop finishes. The kill counts one tween and runs its completion callback once.
    EXPECT_EQ(Service.KillById("Forever", true), 1);
    EXPECT_EQ(Value, 10.0f);
    EXPECT_EQ(Completions, 1);
    EXPECT_FALSE(Service.IsActive("Forever"));
}

TEST_F(TweensTest, KillLeavesTheValueWhereItIsUnlessAskedToComplete) {
    Object* a = T.Make("A");
    Object* b = T.Make("B");
    float other = 0.0f;
    Linear(a, 1.0f);
    Service
        .FromTo<float>(
            b, [&](float v) { other = v; }, 0.0f, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
    Seconds(0.5);

    // A plain kill returns how many tweens it ended, leaves the value as the last frame wrote it
    // and does not call the completion callback.
    EXPECT_EQ(Service.Kill(a), 1);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(Value, 5.0f);
    EXPECT_EQ(Completions, 0);
    EXPECT_FLOAT_EQ(other, 0.75f); // another target's tween runs on
    EXPECT_FALSE(Service.IsTweening(a));
    EXPECT_TRUE(Service.IsTweening(b));

    // The new tween on the same target starts again from 0; killing it with completion writes the
    // end value and does call back.
    Linear(a, 1.0f);
    Seconds(0.25);
    EXPECT_EQ(Service.Kill(a, true), 1);
    EXPECT_EQ(Value, 10.0f);
    EXPECT_EQ(Completions, 1);
}

TEST_F(TweensTest, CompletingATargetJumpsToTheEndWithOrWithoutCallbacks) {
    Object* mixer = T.Make("Mixer");
    int updates = 0;
    Linear(mixer, 2.0f).OnUpdate([&] { ++updates; });
    Seconds(0.5);
    int updatesBefore = updates;
    // The false argument suppresses both callbacks: the value jumps to 10, but neither the
    // completion count nor the update count moves.
    EXPECT_EQ(Service.Complete(mixer, false), 1);
    EXPECT_EQ(Value, 10.0f);
    EXPECT_EQ(Completions, 0);
    EXPECT_EQ(updates, updatesBefore);

    Linear(mixer, 2.0f).SetDelay(5.0f);
    EXPECT_EQ(Service.Complete(mixer), 1); // still waiting: completes all the same
    EXPECT_EQ(Value, 10.0f);
    EXPECT_EQ(Completions, 1);
    EXPECT_EQ(updates, updatesBefore);
    // Nothing is left on the target after the two completions, so the count is 0.
    EXPECT_EQ(Service.Complete(mixer), 0);
}

TEST_F(TweensTest, ACompletionCallbackMayStartATweenOnTheSameTargetThatTheKillSpares) {
    Object* target = T.Make("Target");
    float second = 0.0f;
    // This replaces the callback that Linear installed instead of adding to it, so it has to count
    // the completion itself. Were both kept, Completions would read 2 below.
    Linear(target, 1.0f).OnComplete([&] {
        ++Completions;
        Service
            .FromTo<float>(
                target, [&](float v) { second = v; }, 0.0f, 1.0f, 1.0f)
            .SetEase(Ease::Linear);
    });
    Seconds(0.25);
    // The count is 1 because the tween made inside the callback is neither killed nor counted by
    // the call that triggered it. It then runs from the next frame on and reaches 0.5 after half a
    // second.
    EXPECT_EQ(Service.Kill(target, true), 1);
    EXPECT_EQ(Completions, 1);
    EXPECT_TRUE(Service.IsTweening(target));
    Seconds(0.5);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(TweensTest, TweensMadeInACallbackFirstMoveInTheNextFrame) {
    std::vector<float> seen;
    // This tween ends in the fourth frame, and its callback makes the next one in the middle of
    // that frame's pass.
    Linear(nullptr, 0.25f).OnComplete([&] {
        Service
            .FromTo<float>(
                nullptr, [&](float v) { seen.push_back(v); }, 0.0f, 1.0f, 0.25f)
            .SetEase(Ease::Linear);
    });
    Seconds(0.25);
    EXPECT_TRUE(seen.empty());
    T.Step();
    ASSERT_EQ(seen.size(), 1u);
    // A single frame of 1/16 s is a quarter of the 0.25 s duration. A first move in the frame of
    // creation would have left two entries, or a first value of another size.
    EXPECT_FLOAT_EQ(seen[0], 0.25f);
}

TEST_F(TweensTest, TheIdQueryFollowsTheTweenFromDelayToEnd) {
    // Half a second of delay and one of movement: the id must answer as active through both, until
    // 1.5 s.
    Linear(nullptr, 1.0f).SetId("PeeId").SetDelay(0.5f);
    EXPECT_TRUE(Service.IsActive("PeeId"));
    EXPECT_FALSE(Service.IsActive("OtherId"));
    EXPECT_FALSE(Service.IsActive(""));
    // Starts as true, so the check below passes only if the callback ran and saw the tween as
    // ended.
    bool activeInCallback = true;
    Service
        .FromTo<float>(
            nullptr, [](float) {}, 0.0f, 1.0f, 0.5f)
        .SetId("Short")
        .OnComplete([&] { activeInCallback = Service.IsActive("Short"); });
    Seconds(0.5);
    EXPECT_FALSE(activeInCallback); // a tween reads as ended in its own completion callback
    EXPECT_TRUE(Service.IsActive("PeeId"));
    Seconds(1.0);
    EXPECT_FALSE(Service.IsActive("PeeId"));

    // An id is free for use again once its tween has ended.
    Linear(nullptr, 1.0f).SetId("PeeId");
    EXPECT_EQ(Service.KillById("PeeId"), 1);
    EXPECT_FALSE(Service.IsActive("PeeId"));
}

TEST_F(TweensTest, ATweenWhoseTargetIsDestroyedEndsQuietly) {
    Object* bubble = T.Make("Bubble");
    // A component can be a target as well as an object, and its tween has to stop in the same way
    // when it is destroyed.
    auto* part = T.Make("Part")->Add<Component>();
    int writes = 0;
    Linear(bubble, 1.0f).SetId("Bubble").OnUpdate([&] { ++writes; });
    Linear(part, 1.0f).SetId("Part");
    Seconds(0.25);
    int writesBefore = writes;
    T.TheWorld.Destroy(bubble);
    T.TheWorld.Destroy(part);
    T.Step(); // destruction happens at the end of this frame
    EXPECT_FALSE(Service.IsActive("Bubble"));
    EXPECT_FALSE(Service.IsActive("Part"));
    int writesAtDestroy = writes;
    // The target still exists while tweens move in the frame of its destruction, so there is one
    // last write; after that the count must stand still.
    EXPECT_EQ(writesAtDestroy, writesBefore + 1);
    Seconds(1.0);
    EXPECT_EQ(writes, writesAtDestroy);
    // Losing the target is not a completion: neither tween calls back, and nothing is logged as an
    // error.
    EXPECT_EQ(Completions, 0);
    EXPECT_EQ(T.Log.Count(LogLevel::Error), 0);
}

TEST_F(TweensTest, ATweenOfASharedTargetEndsWhenTheLastOwnerLetsGo) {
    auto mixer = std::make_shared<Color>();
    Linear(mixer, 1.0f);
    Seconds(0.25);
    EXPECT_TRUE(Service.IsTweening(mixer));
    // The weak pointer shows that the service does not own the target. If the service held a
    // strong reference, reset would not expire it and the tween would keep its own target alive.
    std::weak_ptr<Color> gone = mixer;
    mixer.reset();
    EXPECT_TRUE(gone.expired());
    Seconds(0.5);
    // The value stays where the fourth frame left it, and the tween is dropped without completing.
    EXPECT_FLOAT_EQ(Value, 2.5f);
    EXPECT_EQ(Service.ActiveCount(), 0);
}

TEST_F(TweensTest, AStraightTweenStopsWithItsTargetWhateverTweensOfOtherTargetsRunBesideIt) {
    // Straight tweens of three targets side by side; the middle one's target goes between frames.
    auto first = std::make_shared<int>(0);
    auto middle = std::make_shared<int>(0);
    auto last = std::make_shared<int>(0);
    float values[4] = {};
    // Passing an address instead of a setter makes the tween write the float directly. The array
    // must outlive the tweens, because the target, not the float, decides when they stop.
    Service.FromTo<float>(first, &values[0], 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    Service.FromTo<float>(middle, &values[1], 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    Service.FromTo<float>(middle, &values[2], 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    Service.FromTo<float>(last, &values[3], 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.25);
    middle.reset();
    Seconds(0.25);
    EXPECT_FLOAT_EQ(values[0], 0.5f);
    // Both tweens of the middle target stop at their fourth frame, while the neighbours on either
    // side go on to 0.5.
    EXPECT_FLOAT_EQ(values[1], 0.25f);
    EXPECT_FLOAT_EQ(values[2], 0.25f);
    EXPECT_FLOAT_EQ(values[3], 0.5f);
    EXPECT_EQ(Service.ActiveCount(), 2);
}

TEST_F(TweensTest, RealTimeTweensRunWhileGameTimeIsPaused) {
    float real = 0.0f;
    Linear(nullptr, 1.0f);
    Service
        .FromTo<float>(
            nullptr, [&](float v) { real = v; }, 0.0f, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetRealTime();
    // A scale of 0 stops the game clock while frames still pass, so only the real-time tween
    // moves.
    T.TheWorld.GetTime().TimeScale = 0.0;
    Seconds(0.5);
    EXPECT_EQ(Value, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    T.TheWorld.GetTime().TimeScale = 1.0;
    Seconds(0.5);
    // The game-time tween has lost nothing to the pause: it takes up from 0 and has half a second
    // behind it now, while the real-time one has had a full second.
    EXPECT_FLOAT_EQ(Value, 5.0f);
    EXPECT_EQ(real, 1.0f);
}

TEST_F(TweensTest, AZeroDurationTweenSetsItsEndAtTheNextTweenMoment) {
    Linear(nullptr, 0.0f);
    // Creation alone writes nothing, even with no duration; the value and the completion both come
    // with the next frame.
    EXPECT_EQ(Value, 0.0f);
    T.Step();
    EXPECT_EQ(Value, 10.0f);
    EXPECT_EQ(Completions, 1);
}

// Reads the tweened value at the per-frame and the late moments of each frame.
class Watcher : public Component {
    PW_TYPE(Watcher)
public:
    // Borrowed, and read by both hooks without a check, so it has to be set before the first frame
    // in which they run.
    const float* Watched = nullptr;
    std::vector<float> AtFrame;
    std::vector<float> AtLate;
    void OnFrame() override { AtFrame.push_back(*Watched); }
    void OnLateFrame() override { AtLate.push_back(*Watched); }
};
PW_COMPONENT(Watcher, Component)

TEST_F(TweensTest, TweensMoveAfterTheFrameHooksAndBeforeTheLateHooks) {
    auto* watcher = T.Make("Watcher")->Add<Watcher>();
    watcher->Watched = &Value;
    T.Step(); // the watcher starts
    Linear(nullptr, 1.0f);
    T.Step(2);
    ASSERT_EQ(watcher->AtFrame.size(), 3u);
    // Entry 0 is from the frame before the tween existed. In the next frame the frame hook still
    // reads 0 and the late hook reads 10 / 16 = 0.625; one frame later the frame hook sees that
    // same 0.625 before the tween moves on to 1.25.
    EXPECT_EQ(watcher->AtFrame[1], 0.0f);
    EXPECT_FLOAT_EQ(watcher->AtLate[1], 0.625f);
    EXPECT_FLOAT_EQ(watcher->AtFrame[2], 0.625f);
    EXPECT_FLOAT_EQ(watcher->AtLate[2], 1.25f);
}

TEST_F(TweensTest, SnappingWritesWholeNumbers) {
    Vec2 seen(0.0f);
    Service
        .FromTo<Vec2>(
            nullptr, [&](Vec2 v) { seen = v; }, Vec2(0.0f), Vec2(10.0f, -10.0f), 1.0f)
        .SetEase(Ease::Linear)
        .SetSnapping();
    Seconds(0.375); // 3.75 and -3.75
    // Snapping rounds to the nearest whole number; cutting off the fraction would give 3 and -3.
    EXPECT_EQ(seen, Vec2(4.0f, -4.0f));
}

TEST_F(TweensTest, ColourTweensMoveEveryChannel) {
    Color seen;
    Service
        .FromTo<Color>(
            nullptr, [&](Color c) { seen = c; }, Color(1, 1, 1, 1), Color(0, 0.5f, 1, 0.2f), 1.0f)
        .SetEase(Ease::Linear);
    Seconds(0.5);
    // Each channel runs between its own ends: red 1 to 0, green 1 to 0.5, alpha 1 to 0.2. Blue has
    // equal ends and must stay at 1.
    EXPECT_FLOAT_EQ(seen.r, 0.5f);
    EXPECT_FLOAT_EQ(seen.g, 0.75f);
    EXPECT_FLOAT_EQ(seen.b, 1.0f);
    EXPECT_FLOAT_EQ(seen.a, 0.6f);
}

TEST_F(TweensTest, AHandleReadsAsEmptyOnceItsTweenHasEnded) {
    TweenHandle handle = Linear(nullptr, 1.0f).Handle();
    EXPECT_TRUE(handle.IsActive());
    Seconds(0.5);
    handle.Kill(true);
    EXPECT_EQ(Value, 10.0f);
    // The handle is empty as soon as the kill returns, before any frame has swept the tween away.
    EXPECT_EQ(handle.Get(), nullptr);
    T.Step();
    handle.Complete(); // swept away: does nothing
    EXPECT_EQ(Completions, 1);
}

TEST_F(TweensTest, BadSettingsAreReportedAndReadSafely) {
    // A reference comes back even though the tween is refused, so chained settings still have
    // something to act on; it reads as inactive.
    Tween& noSetter = Service.FromTo<float>(nullptr, nullptr, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(T.Log.Has(LogLevel::Error, "Tweens: a value tween needs a setter"));
    EXPECT_FALSE(noSetter.IsActive());

    // Both negative settings are read as 0, which leaves a tween that completes on the next frame.
    Linear(nullptr, -2.0f).SetDelay(-1.0f);
    EXPECT_TRUE(T.Log.Has(LogLevel::Warning, "Tween: duration -2.000000 is read as 0"));
    EXPECT_TRUE(T.Log.Has(LogLevel::Warning, "Tween: delay -1.000000 is read as 0"));
    T.Step();
    EXPECT_EQ(Value, 10.0f);
    EXPECT_EQ(Completions, 1);
}

TEST_F(TweensTest, ValuesWrittenStraightMoveLikeValuesWrittenThroughASetter) {
    struct Case {
        Ease ease;
        LoopType loops;
        bool realTime;
        bool gentle;
    };
    const Case cases[] = {
        {Ease::Linear, LoopType::Restart, false, false}, {Ease::OutQuad, LoopType::Yoyo, false, false},
        {Ease::InOutSine, LoopType::Yoyo, true, false},  {Ease::OutBounce, LoopType::Restart, false, false},
        {Ease::OutBack, LoopType::Yoyo, false, true},    {Ease::InElastic, LoopType::Restart, true, true}};
    // At half speed a frame adds 1/32 s of game time but 1/16 s of real time.
    T.TheWorld.GetTime().TimeScale = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        Service.SetReducedMotion(c.gentle);
        float straight = 0.0f;
        float set = 0.0f;
        Service.FromTo<float>(nullptr, &straight, 1.0f, 3.0f, 0.75f)
            .SetEase(c.ease)
            .SetLoops(-1, c.loops)
            .SetRealTime(c.realTime);
        Service
            .FromTo<float>(
                nullptr, [&](float v) { set = v; }, 1.0f, 3.0f, 0.75f)
            .SetEase(c.ease)
            .SetLoops(-1, c.loops)
            .SetRealTime(c.realTime);
        for (int frame = 0; frame < 40; ++frame) {
            T.Step();
            // Exact equality, not a tolerance: the two ways of writing have to produce the same
            // float in each frame.
            ASSERT_EQ(straight, set) << "frame " << frame;
        }
        // Real time runs twice as fast as game time here, so the cases differ.
        EXPECT_NE(straight, 1.0f);
        // These tweens are endless and have no target, so nothing else would end them. They write
        // to this iteration's two locals, which are gone when the next case steps the world.
        Service.KillAll();
    }
}

TEST_F(TweensTest, NeighbouringStraightTweensKeepTheirOwnClockDirectionAndDuration) {
    // Straight tweens made one after another are moved together; each must still go by its own
    // clock, loop direction and length, as its twin written through a setter does.
    struct Case {
        bool realTime;
        LoopType loops;
        float duration;
        Ease ease;
    };
    const Case cases[] = {
        {false, LoopType::Restart, 0.75f, Ease::OutQuad}, {true, LoopType::Restart, 0.75f, Ease::OutQuad},
        {false, LoopType::Yoyo, 0.75f, Ease::OutQuad},    {false, LoopType::Yoyo, 0.3f, Ease::OutQuad},
        {true, LoopType::Yoyo, 0.3f, Ease::OutQuad},      {false, LoopType::Restart, 1.1f, Ease::OutQuad},
        {false, LoopType::Restart, 1.1f, Ease::InCubic},  {false, LoopType::Restart, 0.75f, Ease::OutQuad}};
    constexpr std::size_t Count = std::size(cases);
    T.TheWorld.GetTime().TimeScale = 0.5;
    float straight[Count] = {};
    float set[Count] = {};
    // The straight tweens are made in a loop of their own, so that they stand next to each other
    // with no setter tween between them.
    for (std::size_t i = 0; i < Count; ++i) {
        Service.FromTo<float>(nullptr, &straight[i], 1.0f, 3.0f, cases[i].duration)
            .SetEase(cases[i].ease)
            .SetLoops(-1, cases[i].loops)
            .SetRealTime(cases[i].realTime);
    }
    for (std::size_t i = 0; i < Count; ++i) {
        Service
            .FromTo<float>(
                nullptr, [&set, i](float v) { set[i] = v; }, 1.0f, 3.0f, cases[i].duration)
            .SetEase(cases[i].ease)
            .SetLoops(-1, cases[i].loops)
            .SetRealTime(cases[i].realTime);
    }
    // 45 frames: no tween ends there at a loop's end, where they would all read alike.
    for (int frame = 0; frame < 45; ++frame) {
        T.Step();
        for (std::size_t i = 0; i < Count; ++i) {
            ASSERT_EQ(straight[i], set[i]) << "tween " << i << ", frame " << frame;
        }
    }
    // The settings tell the tweens apart: a run that took its first tween's for all would not.
    EXPECT_NE(straight[0], straight[1]);
    // After 45 frames game time is 1.40625 s, so both tweens are 0.875 through their second loop;
    // the yoyo one runs it backwards and reads the curve at 0.125.
    EXPECT_NE(straight[0], straight[2]);
    // The same clock and curve, but with a length of 1.1 s the second loop is only about 0.28
    // done, against 0.875 with 0.75 s.
    EXPECT_NE(straight[0], straight[5]);
    EXPECT_NE(straight[5], straight[6]);
}

TEST_F(TweensTest, AStraightTweenStartsFromItsValueWhenTheDelayEnds) {
    float value = 2.0f;
    Vec2 point(1.0f, 1.0f);
    // With a pointer there is no getter, so the start is read from the pointed-to float, again
    // only when the delay ends. The change to 3 made during the wait must count.
    Service.To<float>(nullptr, &value, 4.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Service.To<Vec2>(nullptr, &point, Vec2(3.0f, -1.0f), 1.0f).SetEase(Ease::Linear);
    Seconds(0.25);
    value = 3.0f;
    Seconds(0.25);
    EXPECT_EQ(value, 3.0f);
    // The undelayed tween is at half time: 1 to 3 gives 2, and 1 to -1 gives 0.
    EXPECT_EQ(point, Vec2(2.0f, 0.0f));
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, 3.5f);
    Seconds(0.5);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(Service.ActiveCount(), 0);

    // The cast picks the overload that takes an address. A null address is refused with the same
    // error as a missing setter.
    Service.FromTo<float>(nullptr, static_cast<float*>(nullptr), 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(T.Log.Has(LogLevel::Error, "Tweens: a value tween needs a setter"));
}

TEST_F(TweensTest, OfTweensOfOneValueTheLaterWinsWhateverWayEachWrites) {
    float value = 0.0f;
    // Straight, through a setter, then straight with two other eases: each frame the one made
    // last writes last.
    Service.FromTo<float>(nullptr, &value, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    Service
        .FromTo<float>(
            nullptr, [&](float v) { value = v; }, 10.0f, 20.0f, 1.0f)
        .SetEase(Ease::Linear);
    Service.FromTo<float>(nullptr, &value, 100.0f, 200.0f, 1.0f).SetEase(Ease::InQuad);
    Seconds(0.5);
    // At half time the three write 0.5, then 15, then 100 + 100 * 0.25 = 125. Moving the straight
    // tweens as a group, apart from the setter one, must not change that order.
    EXPECT_FLOAT_EQ(value, 125.0f);
    // A tween with equal ends still writes each frame. Made last, it covers whatever the three
    // older ones write.
    Service.FromTo<float>(nullptr, &value, 5.0f, 5.0f, 2.0f).SetEase(Ease::Linear);
    T.Step();
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweensTest, ATargetLetGoInACallbackStopsTheStraightTweensAfterIt) {
    auto owner = std::make_shared<int>(0);
    float before = 0.0f;
    float after = 0.0f;
    // All three share the target; the middle one lets it go in its update callback.
    Service.FromTo<float>(owner, &before, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    // The callback captures the owner by reference. A copy of the shared pointer would keep the
    // target alive, and the reset would end nothing.
    Linear(owner, 1.0f).OnUpdate([&] {
        if (Value >= 2.5f) {
            owner.reset();
        }
    });
    Service.FromTo<float>(owner, &after, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.25); // the fourth frame lets go
    EXPECT_FLOAT_EQ(before, 0.25f);
    // The first tween had already moved when the target went, so it keeps its fourth step, 4/16.
    // This one comes later in the same pass and must stay at its third, 3/16.
    EXPECT_FLOAT_EQ(after, 0.1875f);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(before, 0.25f);
    EXPECT_FLOAT_EQ(after, 0.1875f);
    EXPECT_EQ(Service.ActiveCount(), 0);
}

TEST_F(TweensTest, TweensMadeInACallbackLeaveTheRestOfThePassIntact) {
    // Enough new tweens to move the service's storage while the pass is half way.
    std::vector<float> values(600, 0.0f);
    float last = 0.0f;
    // The count is 2 only in the first frame, so the 600 tweens are made once; later calls return
    // at the check.
    Linear(nullptr, 1.0f).OnUpdate([&] {
        if (Service.ActiveCount() > 2) {
            return;
        }
        // The tweens keep the addresses of the vector's elements. It has its full size from the
        // start and must not be resized while they run.
        for (float& v : values) {
            Service.FromTo<float>(nullptr, &v, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
        }
    });
    Service.FromTo<float>(nullptr, &last, 0.0f, 8.0f, 1.0f).SetEase(Ease::Linear);
    T.Step();
    // This tween stands behind the one whose callback added the 600, and still gets its own step
    // in that pass: 8 / 16 = 0.5.
    EXPECT_FLOAT_EQ(last, 0.5f);
    EXPECT_EQ(values[0], 0.0f); // made in the callback: first moves next frame
    T.Step();
    EXPECT_FLOAT_EQ(last, 1.0f);
    EXPECT_FLOAT_EQ(values[0], 0.0625f);
    EXPECT_FLOAT_EQ(values[599], 0.0625f);
}

TEST_F(TweensTest, TweensKeepTheirOwnSettingsAndHandlesAfterOthersAreSweptAway) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    Tween& first = Service.FromTo<float>(nullptr, &a, 0.0f, 1.0f, 1.0f);
    // Handles, unlike the reference to the first tween, are meant to be used across frames, when a
    // sweep may have moved the tweens they name.
    TweenHandle second = Service.FromTo<float>(nullptr, &b, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear).Handle();
    TweenHandle third = Service.FromTo<float>(nullptr, &c, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear).Handle();
    TweenHandle firstHandle = first.Handle();
    first.Kill();
    T.Step(); // the first is swept; the others move up
    EXPECT_EQ(firstHandle.Get(), nullptr);
    ASSERT_NE(third.Get(), nullptr);
    // The new curve is applied to the time already passed, not started afresh: after two frames
    // progress is 0.125, and in-quad makes that 0.015625.
    third.Get()->SetEase(Ease::InQuad);
    T.Step();
    EXPECT_FLOAT_EQ(b, 0.125f);
    EXPECT_FLOAT_EQ(c, 0.125f * 0.125f); // in-quad from now on
    third.Complete();
    EXPECT_EQ(c, 1.0f);
    EXPECT_TRUE(second.IsActive());

    // A new tween takes the swept one's place; the old handle stays empty.
    float d = 0.0f;
    TweenHandle fourth = Service.FromTo<float>(nullptr, &d, 0.0f, 1.0f, 1.0f).Handle();
    EXPECT_EQ(firstHandle.Get(), nullptr);
    // Killing through the stale handle must do nothing, and above all must not reach the new
    // tween.
    firstHandle.Kill();
    EXPECT_TRUE(fourth.IsActive());
}

// Floats for straight tweens and for their twins written through setters, and the targets they
// share, perTarget tweens of each kind to a target.
struct Twins {
    // The count has to be a multiple of perTarget. The division drops a remainder, and the tests
    // index Targets by i / perTarget, which would run past its end for the last tweens.
    Twins(std::size_t count, std::size_t perTarget) : Straight(count, 0.0f), Set(count, 0.0f) {
        for (std::size_t i = 0; i < count / perTarget; ++i) {
            Targets.push_back(std::make_shared<int>(0));
        }
    }
    // Whether every straight tween's float reads as its twin's.
    ::testing::AssertionResult Alike() const {
        for (std::size_t i = 0; i < Straight.size(); ++i) {
            if (Straight[i] != Set[i]) {
                return ::testing::AssertionFailure() << "tween " << i << ": " << Straight[i] << " straight, "
                                                     << Set[i] << " through a setter";
            }
        }
        return ::testing::AssertionSuccess();
    }

    // These are the only owners of the targets, so resetting an entry ends the tweens of both
    // kinds that share it.
    std::vector<std::shared_ptr<int>> Targets;
    // Straight tweens hold the addresses of these elements, so the vector is sized in the
    // constructor and must not grow afterwards.
    std::vector<float> Straight;
    std::vector<float> Set;
    std::vector<TweenHandle> StraightHandles;
    std::vector<TweenHandle> SetHandles;
};

TEST_F(TweensTest, ALongRunOfStraightTweensMovesLikeItsTwinsThroughSettersWhileItChanges) {
    // Hundreds of straight tweens of one curve, made one after another, are moved several at a
    // time; their loops end on different frames, some targets go or are killed, one tween changes
    // its curve, and all the while each must read as its twin written through a setter.
    constexpr std::size_t Count = 700;
    constexpr std::size_t PerTarget = 10;
    Twins twins(Count, PerTarget);
    int straightCompletions = 0;
    int setCompletions = 0;
    // Gives both twins the same settings from their index alone: delays of 0 to 4 frames, three
    // loops for multiples of 11 and endless loops for the rest, and restart or yoyo by even or odd
    // index. Each kind counts completions in its own counter, so the two counts can be compared.
    auto settle = [&](Tween& tween, std::size_t i, int& completions) -> TweenHandle {
        tween.SetEase(Ease::InCubic)
            .SetDelay(static_cast<float>(i % 5) / 16.0f)
            .SetLoops(i % 11 == 0 ? 3 : -1, i % 2 == 0 ? LoopType::Restart : LoopType::Yoyo)
            .OnComplete([&completions] { ++completions; });
        return tween.Handle();
    };
    auto duration = [](std::size_t i) { return 0.3f + static_cast<float>(i % 7) * 0.1f; };
    for (std::size_t i = 0; i < Count; ++i) {
        Tween& tween =
            Service.FromTo<float>(twins.Targets[i / PerTarget], &twins.Straight[i], 1.0f, 3.0f, duration(i));
        twins.StraightHandles.push_back(settle(tween, i, straightCompletions));
    }
    // A second loop, so that no setter tween breaks up the run of straight ones.
    for (std::size_t i = 0; i < Count; ++i) {
        Tween& tween = Service.FromTo<float>(
            twins.Targets[i / PerTarget], [&twins, i](float v) { twins.Set[i] = v; }, 1.0f, 3.0f,
            duration(i));
        twins.SetHandles.push_back(settle(tween, i, setCompletions));
    }
    for (int frame = 0; frame < 90; ++frame) {
        if (frame == 20) {
            // Twenty frames, 1.25 s, have passed. Letting this target go ends tweens 30 to 39 of
            // both kinds.
            twins.Targets[3].reset();
            // Tweens 400 to 409 of both kinds, 20 in all. That includes 407, which has three
            // loops: with its 0.125 s delay and loops of 0.4 s it would have finished at 1.325 s,
            // so it is still there to be killed.
            EXPECT_EQ(Service.Kill(twins.Targets[40]), 2 * static_cast<int>(PerTarget));
        }
        if (frame == 30) {
            // Index 333 is no multiple of 11, so it loops without end and is running here whatever
            // the frame.
            ASSERT_NE(twins.StraightHandles[333].Get(), nullptr);
            ASSERT_NE(twins.SetHandles[333].Get(), nullptr);
            twins.StraightHandles[333].Get()->SetEase(Ease::OutQuad);
            twins.SetHandles[333].Get()->SetEase(Ease::OutQuad);
        }
        T.Step();
        ASSERT_TRUE(twins.Alike()) << "frame " << frame;
        ASSERT_EQ(straightCompletions, setCompletions) << "frame " << frame;
    }
    for (std::size_t i = 0; i < Count; ++i) {
        const Tween* a = twins.StraightHandles[i].Get();
        const Tween* b = twins.SetHandles[i].Get();
        // Twins have to end together: either both handles are empty or neither is.
        ASSERT_EQ(a == nullptr, b == nullptr) << "tween " << i;
        if (a != nullptr) {
            EXPECT_EQ(a->CompletedLoops(), b->CompletedLoops()) << "tween " << i;
            EXPECT_GE(a->CompletedLoops(), 1) << "tween " << i;
        }
    }
    // The counted tweens have all played their three loops; the others are still running.
    const auto counted = static_cast<int>((Count + 10) / 11);
    // Tweens 33 and 407 went with their targets, before their last loops.
    EXPECT_EQ(straightCompletions, counted - 2);
    // Of the 700 pairs, 64 have counted loops, the multiples of 11 from 0 to 693. Another 20 lost
    // their target or were killed, but 33 and 407 are in both groups, so 18 more come off: 2 *
    // (700 - 64 - 18) = 1236.
    EXPECT_EQ(Service.ActiveCount(),
              2 * (static_cast<int>(Count) - counted - (2 * static_cast<int>(PerTarget) - 2)));
    EXPECT_FALSE(twins.StraightHandles[35].IsActive());
    EXPECT_FALSE(twins.StraightHandles[405].IsActive());
    EXPECT_TRUE(twins.StraightHandles[333].IsActive());
    EXPECT_NE(twins.Straight[333], twins.Straight[334]);
}

TEST_F(TweensTest, TweensStartedTogetherMoveLikeTheirTwinsThroughSettersWhenOneIsChanged) {
    // Straight tweens made and started together with one length keep one clock, and are moved by
    // it until one of them is changed: its loops, its curve, its target, a kill.
    constexpr std::size_t Count = 64;
    constexpr std::size_t PerTarget = 16;
    Twins twins(Count, PerTarget);
    // Takes the tween by reference, sets it up and returns a handle, so the same endless in-cubic
    // yoyo serves both kinds.
    auto make = [](Tween& tween) {
        return tween.SetEase(Ease::InCubic).SetLoops(-1, LoopType::Yoyo).Handle();
    };
    // One after another, so that the straight ones form one run.
    for (std::size_t i = 0; i < Count; ++i) {
        twins.StraightHandles.push_back(
            make(Service.FromTo<float>(twins.Targets[i / PerTarget], &twins.Straight[i], 1.0f, 3.0f, 0.55f)));
    }
    for (std::size_t i = 0; i < Count; ++i) {
        twins.SetHandles.push_back(make(Service.FromTo<float>(
            twins.Targets[i / PerTarget], [&twins, i](float v) { twins.Set[i] = v; }, 1.0f, 3.0f, 0.55f)));
    }
    // Applies one change to both twins before the next frame, so that they stay comparable. A
    // failed ASSERT in here leaves only this lambda, not the test.
    auto both = [&](std::size_t i, auto change) {
        ASSERT_NE(twins.StraightHandles[i].Get(), nullptr);
        ASSERT_NE(twins.SetHandles[i].Get(), nullptr);
        change(*twins.StraightHandles[i].Get());
        change(*twins.SetHandles[i].Get());
    };
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 12) {
            // In its first loop back: a plain restart loop runs forwards again.
            both(5, [](Tween& t) { t.SetLoops(-1, LoopType::Restart); });
        }
        if (frame == 14) {
            // Ends tweens 32 to 47 of both kinds, which lie in the middle of the run.
            twins.Targets[2].reset();
        }
        if (frame == 17) {
            both(20, [](Tween& t) { t.SetEase(Ease::OutQuad); });
        }
        if (frame == 19) {
            both(50, [](Tween& t) { t.Kill(); });
        }
        if (frame == 23) {
            // Five loops of 0.55 s last 2.75 s, longer than the 2.5 s the test runs, so this pair
            // is still active at the end.
            both(60, [](Tween& t) { t.SetLoops(5, LoopType::Restart); });
        }
        T.Step();
        ASSERT_TRUE(twins.Alike()) << "frame " << frame;
        if (frame == 12) {
            // Tween 6 is still on its way back while tween 5 now runs the same loop forwards, so
            // they part in the very frame of the change.
            EXPECT_NE(twins.Straight[5], twins.Straight[6]);
        }
    }
    EXPECT_NE(twins.Straight[20], twins.Straight[21]);
    // 16 pairs went with their target and one was killed outside that group: 2 * (64 - 16 - 1) =
    // 94.
    EXPECT_EQ(Service.ActiveCount(), 2 * static_cast<int>(Count - PerTarget - 1));
}

TEST_F(TweensTest, TweensThatACallbackChangesInARunMoveByTheirNewSettingsInThatFrame) {
    constexpr std::size_t Count = 300;
    std::vector<float> values(Count, 0.0f);
    std::vector<TweenHandle> handles;
    bool changed = false;
    // Made first, so that in each frame its callback runs before the run behind it moves.
    Linear(nullptr, 2.0f).OnUpdate([&] {
        // Value grows by 10 / 32 = 0.3125 a frame and reaches 1.25 in the fourth. The flag keeps
        // later frames from using the handles of tweens that have ended by then.
        if (changed || Value < 1.25f) {
            return;
        }
        changed = true;
        handles[100].Kill();
        handles[200].Get()->SetEase(Ease::InQuad);
        handles[250].Get()->SetSnapping(true);
        handles[299].Complete();
    });
    for (std::size_t i = 0; i < Count; ++i) {
        handles.push_back(
            Service.FromTo<float>(nullptr, &values[i], 0.0f, 10.0f, 1.0f).SetEase(Ease::Linear).Handle());
    }
    Seconds(0.25); // the fourth frame's callback changes them
    EXPECT_FLOAT_EQ(values[0], 2.5f);
    EXPECT_FLOAT_EQ(values[100], 1.875f); // as the third frame left it
    EXPECT_FLOAT_EQ(values[101], 2.5f);
    // In-quad at 4/16: 10 * 0.0625 = 0.625. The new curve counts at once, as the run moves after
    // the callback.
    EXPECT_FLOAT_EQ(values[200], 0.625f);
    // The tween stands at 2.5, which snaps to 3; in the next frame it stands at 3.125 and still
    // snaps to 3.
    EXPECT_EQ(values[250], 3.0f);
    // Completed inside the callback, so it already holds its end value, and the pass that follows
    // must not move it back to 2.5.
    EXPECT_EQ(values[299], 10.0f);
    EXPECT_FLOAT_EQ(values[298], 2.5f);
    T.Step();
    EXPECT_FLOAT_EQ(values[0], 3.125f);
    EXPECT_FLOAT_EQ(values[100], 1.875f);
    EXPECT_FLOAT_EQ(values[200], 0.9765625f);
    EXPECT_EQ(values[250], 3.0f);
    EXPECT_EQ(values[299], 10.0f);
    EXPECT_FLOAT_EQ(values[298], 3.125f);
    // The driving tween and the run of 300, less the killed one and the completed one.
    EXPECT_EQ(Service.ActiveCount(), 1 + static_cast<int>(Count) - 2);
}

TEST_F(TweensTest, AHandleOutlivingItsWorldReadsAsEmpty) {
    // Declared outside the block, so that it is still there after the world and its tween service
    // have been destroyed.
    TweenHandle handle;
    {
        test::TestWorld other{Options()};
        float v = 0.0f;
        handle = other.TheWorld.Get<Tweens>().FromTo<float>(nullptr, &v, 0.0f, 1.0f, 1.0f).Handle();
        EXPECT_TRUE(handle.IsActive());
    }
    EXPECT_EQ(handle.Get(), nullptr);
    // Asking for completion through the empty handle must do nothing: there is no service left to
    // reach and no float to write.
    handle.Kill(true);
}

} // namespace
} // namespace pw
