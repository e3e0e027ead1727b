/*
 * Runs each bubble operation against a table row that says when its text, voice, collider and
 * shape must change. The test brings the bubble into the state the row needs, makes the call, and
 * records one Sample per frame for two seconds. All checks then read that trace, so they share one
 * clock that starts at the call. New behaviour is mostly a matter of adding or changing a row; the
 * checking code stays the same.
 */
#include "BubbleWorld.h"

// StepSequencer.h (reached through the audio manager) needs Panel complete for its records.
#include "platform/comic/Panel.h"

#include "game/audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

using namespace pw;
using namespace pw::test;
using game::DialogueBehaviour;

namespace {

// The order is that of Sample::Values, because a checkpoint uses the enumerator as an index. A new
// quantity must be added in the same place in Take, and the array size raised.
enum class Quantity { Alpha, Scale, Rise, TailScale, TailDepth, PreviewAlpha, PreviewActive };

// A value that the shape must have at a time from the call (inclusive bounds).
struct Checkpoint {
    double T;
    Quantity What;
    float Min;
    float Max;
};

Checkpoint Exactly(double t, Quantity what, float value) {
    // Allows 0.001 either way for float rounding in the animated values.
    return {t, what, value - 1e-3f, value + 1e-3f};
}
Checkpoint Between(double t, Quantity what, float low, float high) {
    return {t, what, low, high};
}

// Unchanged compares every sample with the state before the call. Off wants the collider off from
// the very first sample. OnAtEnd wants it off before the call, on at ColliderOnAt and still on in
// the last sample.
enum class ColliderAfter { Unchanged, OnAtEnd, Off };

struct TimelineRow {
    const char* Name;
    // Puts the bubble where the operation finds it in a scene (an entrance before an exit).
    std::function<void(DialogueBehaviour&)> Before;
    std::function<void(DialogueBehaviour&)> Call;
    double RevealFrom; // seconds from the call; negative: the text is left as it is
    double VoiceFrom;  // seconds from the call; negative: no voice
    ColliderAfter Collider;
    // Read only for OnAtEnd; the other rows carry 0.
    double ColliderOnAt;
    std::vector<Checkpoint> Shape;
};

// GoogleTest prints parameters with this operator, so a failure shows the row's name and not its
// raw bytes.
std::ostream& operator<<(std::ostream& out, const TimelineRow& row) {
    return out << row.Name;
}

struct Sample {
    double T;
    int Limit;
    bool Voice;
    bool Collider;
    float Values[7];
};

constexpr double FrameTime = 0.01;
constexpr double TextDuration = 1.0; // 25 characters at 0.04 s

// Built on the first call, so the table does not depend on the order in which globals are
// initialised.
const std::vector<TimelineRow>& Rows() {
    static const std::vector<TimelineRow> rows = {
        {"FadeIn",
         [](DialogueBehaviour& b) { b.EnableCollider(true); },
         [](DialogueBehaviour& b) { b.FadeIn(); },
         0.0,
         0.5,
         ColliderAfter::Unchanged,
         0.0,
         {Exactly(0.0, Quantity::Alpha, 0.0f), Exactly(0.0, Quantity::Rise, 0.0f),
          Between(0.5, Quantity::Alpha, 0.05f, 0.95f), Between(0.5, Quantity::Rise, 1.0f, 29.0f),
          Exactly(1.0, Quantity::Alpha, 1.0f), Exactly(1.0, Quantity::Rise, 30.0f),
          Exactly(2.0, Quantity::Rise, 30.0f)}},
        {"ScaleIn",
         nullptr,
         [](DialogueBehaviour& b) { b.ScaleIn(); },
         0.5,
         0.5,
         ColliderAfter::OnAtEnd,
         1.0,
         {Exactly(0.0, Quantity::Scale, 0.0f), Exactly(0.0, Quantity::Alpha, 1.0f),
          // out-quart: 1 - (1 - 0.5)^4 of the way at half time
          Exactly(0.5, Quantity::Scale, 0.9375f), Exactly(1.0, Quantity::Scale, 1.0f)}},
        {"TextIn",
         [](DialogueBehaviour& b) { b.EnableCollider(true); },
         [](DialogueBehaviour& b) { b.TextIn(); },
         0.0,
         0.5,
         ColliderAfter::Off,
         0.0,
         {Exactly(0.0, Quantity::Alpha, 1.0f), Exactly(0.0, Quantity::Scale, 1.0f),
          // Not a dialogue choice: preview and tail are left alone.
          Exactly(2.0, Quantity::PreviewAlpha, 1.0f), Exactly(2.0, Quantity::TailDepth, 1.0f),
          Exactly(2.0, Quantity::PreviewActive, 0.0f)}},
        {"TextInOfADialogueChoice",
         [](DialogueBehaviour& b) {
             // The flag must be set before the entrance and TextIn, since TextIn treats preview
             // and tail differently for a choice. The entrance leaves the preview showing and the
             // tail at scale 0, which is where this row starts.
             b.IsDialogueChoice = true;
             b.ScaleInDialogueChoice();
         },
         [](DialogueBehaviour& b) { b.TextIn(); },
         0.0,
         0.5,
         ColliderAfter::Off,
         0.0,
         {Exactly(0.0, Quantity::PreviewAlpha, 1.0f), Between(0.25, Quantity::PreviewAlpha, 0.05f, 0.95f),
          Exactly(0.5, Quantity::PreviewAlpha, 0.0f), Exactly(0.5, Quantity::TailScale, 0.0f),
          Between(1.0, Quantity::TailScale, 0.85f, 0.99f), Exactly(1.6, Quantity::TailScale, 1.0f),
          Exactly(1.6, Quantity::TailDepth, 0.0f)}},
        {"ScaleInDialogueChoice",
         [](DialogueBehaviour& b) { b.IsDialogueChoice = true; },
         [](DialogueBehaviour& b) { b.ScaleInDialogueChoice(); },
         -1.0,
         -1.0,
         ColliderAfter::OnAtEnd,
         1.0,
         {Exactly(0.0, Quantity::Scale, 0.0f), Exactly(0.0, Quantity::TailScale, 0.0f),
          Exactly(0.0, Quantity::PreviewActive, 1.0f), Exactly(0.0, Quantity::PreviewAlpha, 1.0f),
          Exactly(0.0, Quantity::Alpha, 1.0f), Exactly(0.5, Quantity::Scale, 0.9375f),
          Exactly(1.0, Quantity::Scale, 1.0f), Exactly(2.0, Quantity::TailScale, 0.0f)}},
        {"FadeOut",
         [](DialogueBehaviour& b) {
             b.FadeIn();
             // Switched on by hand because FadeIn leaves the collider alone; this way the row
             // shows that FadeOut does not turn it off.
             b.EnableCollider(true);
         },
         [](DialogueBehaviour& b) { b.FadeOut(); },
         -1.0,
         -1.0,
         ColliderAfter::Unchanged,
         0.0,
         {Exactly(0.0, Quantity::Alpha, 1.0f), Exactly(0.0, Quantity::Rise, 30.0f),
          // The fade takes the exit's 0.5 s, the sinking the entrance's 1 s.
          Exactly(0.5, Quantity::Alpha, 0.0f), Between(0.5, Quantity::Rise, 0.5f, 29.5f),
          Exactly(1.0, Quantity::Rise, 0.0f)}},
        {"ScaleOut",
         [](DialogueBehaviour& b) { b.ScaleIn(); },
         [](DialogueBehaviour& b) { b.ScaleOut(); },
         -1.0,
         -1.0,
         ColliderAfter::Off,
         0.0,
         {Exactly(0.0, Quantity::Scale, 1.0f),
          // in-quart: (0.5)^4 of the way at half time
          Exactly(0.25, Quantity::Scale, 0.9375f), Exactly(0.5, Quantity::Scale, 0.0f)}},
    };
    return rows;
}

class BubbleTimeline : public BubbleWorld, public ::testing::WithParamInterface<TimelineRow> {
protected:
    Sample Take(DialogueBehaviour& b, double t0) const {
        Object& tail = *b.GetObject().Find("Body/Tail");
        Object& preview = *b.GetObject().Find("Body/Preview");
        // Rise is measured from the bubble's start height, so 0 means at rest wherever the bubble
        // stands. The active flag becomes 1 or 0 to fit among the floats.
        return {w.Now() - t0,
                Limit(b),
                VoicePlaying("sfx_girlTalk"),
                ColliderOn(b),
                {Alpha(b), b.GetObject().LocalScale().x, AnchoredY(b) - b.StartPosY(), tail.LocalScale().x,
                 tail.LocalScale().z, preview.Get<CanvasGroup>()->Alpha, preview.ActiveSelf() ? 1.0f : 0.0f}};
    }

    // Returns infinity when no sample fits. An expected time then fails its comparison, and a test
    // for "never" can ask for infinity. The default lower limit of -1 lets the sample at time 0
    // count.
    static double FirstTime(const std::vector<Sample>& trace, const std::function<bool(const Sample&)>& holds,
                            double after = -1.0) {
        for (const Sample& s : trace) {
            if (s.T > after && holds(s)) {
                return s.T;
            }
        }
        return std::numeric_limits<double>::infinity();
    }
};

} // namespace

TEST_P(BubbleTimeline, FollowsTheTimelineOfItsOperation) {
    const TimelineRow& row = GetParam();
    MakeAudio();
    DialogueBehaviour* b = MakeBubble();
    ASSERT_NE(b, nullptr);
    w.Step();
    // Every time in the table assumes one second of typing, so the test stops here if the duration
    // differs.
    ASSERT_FLOAT_EQ(b->TextAnimDuration, TextDuration);
    if (row.Before) {
        row.Before(*b);
        // Outlasts the entrances used as preparation, including their voice, which runs from 0.5 s
        // to 1.5 s. The assertion after it relies on that.
        w.StepSeconds(2.0);
    }
    ASSERT_FALSE(VoicePlaying("sfx_girlTalk"));
    const int limitBefore = Limit(*b);
    const bool colliderBefore = ColliderOn(*b);

    const double t0 = w.Now();
    row.Call(*b);
    // Taken before any step, so the checkpoints at 0 see what the call itself sets at once.
    std::vector<Sample> trace = {Take(*b, t0)};
    // The small margin absorbs rounding in the summed frame times, which could otherwise add a
    // frame at the end.
    while (w.Now() < t0 + 2.0 - 1e-6) {
        w.Step();
        trace.push_back(Take(*b, t0));
    }

    for (const Checkpoint& c : row.Shape) {
        // Picks the first frame at or after the checkpoint. Checkpoints must lie within the two
        // seconds recorded, or there is no such sample.
        double at = FirstTime(trace, [&](const Sample& s) { return s.T >= c.T - 1e-6; });
        const Sample& s =
            *std::find_if(trace.begin(), trace.end(), [&](const Sample& x) { return x.T == at; });
        // Exact comparison of times works above because the value was copied from a sample of this
        // trace.
        float value = s.Values[static_cast<int>(c.What)];
        EXPECT_GE(value, c.Min) << "quantity " << static_cast<int>(c.What) << " at " << c.T << " s";
        EXPECT_LE(value, c.Max) << "quantity " << static_cast<int>(c.What) << " at " << c.T << " s";
    }

    const double tolerance = FrameTime * 1.5;
    if (row.RevealFrom >= 0.0) {
        // A reveal that starts at once still waits for the next frame before its first step.
        double start = row.RevealFrom > 0.0 ? row.RevealFrom : FrameTime;
        // The first of 25 characters is due after 1/25 of the second. For ScaleIn, with its reveal
        // at 0.5 s, that means 0.54 s, and all 25 by 1.5 s.
        EXPECT_NEAR(FirstTime(trace, [](const Sample& s) { return s.Limit >= 1; }), start + 0.04, tolerance);
        EXPECT_NEAR(FirstTime(trace, [](const Sample& s) { return s.Limit == 25; }), start + TextDuration,
                    tolerance);
        for (const Sample& s : trace) {
            // Skips the sample at time 0 and asks for an empty text from the next frame until the
            // reveal begins.
            if (s.T > 0.0 && s.T < start - 1e-6) {
                EXPECT_EQ(s.Limit, 0) << "text shows at " << s.T << " s, before its reveal";
            }
        }
    } else {
        for (const Sample& s : trace) {
            EXPECT_EQ(s.Limit, limitBefore) << "text changed at " << s.T << " s";
        }
    }

    if (row.VoiceFrom >= 0.0) {
        double on = FirstTime(trace, [](const Sample& s) { return s.Voice; });
        EXPECT_NEAR(on, row.VoiceFrom, tolerance);
        // The search for silence starts after the voice was first heard; from the beginning it
        // would find the silent frames before it. For a start at 0.5 s the end is due at 1.5 s.
        EXPECT_NEAR(FirstTime(
                        trace, [](const Sample& s) { return !s.Voice; }, on),
                    row.VoiceFrom + TextDuration, tolerance);
    } else {
        EXPECT_EQ(FirstTime(trace, [](const Sample& s) { return s.Voice; }),
                  std::numeric_limits<double>::infinity());
    }

    switch (row.Collider) {
    case ColliderAfter::Unchanged:
        for (const Sample& s : trace) {
            EXPECT_EQ(s.Collider, colliderBefore) << "at " << s.T << " s";
        }
        break;
    case ColliderAfter::Off:
        for (const Sample& s : trace) {
            EXPECT_FALSE(s.Collider) << "at " << s.T << " s";
        }
        break;
    case ColliderAfter::OnAtEnd:
        // If the collider were on already, finding it on later would say nothing about the
        // operation.
        EXPECT_FALSE(colliderBefore);
        EXPECT_NEAR(FirstTime(trace, [](const Sample& s) { return s.Collider; }), row.ColliderOnAt,
                    tolerance);
        EXPECT_TRUE(trace.back().Collider);
        break;
    }
}

// The row name becomes part of the test name, so it must be unique and made of letters and digits
// without spaces.
INSTANTIATE_TEST_SUITE_P(Operations, BubbleTimeline, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<TimelineRow>& row) { return row.param.Name; });
