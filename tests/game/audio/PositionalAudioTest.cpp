/*
 * Checks components that steer a source's pan, volume or pitch from the positions or rotation of
 * objects. The pan and volume tests play a constant signal of 0.5, so the last mixed sample of a
 * channel shows the gain directly. They compare both the component's own value, which may leave
 * the usual range, and the mixed output, which is limited. The pitch test needs no mixing and
 * reads the source's field.
 */
#include "AudioRig.h"

#include "game/audio/RelativeStereoPan.h"
#include "game/audio/RelativeVolume.h"
#include "game/audio/RotationBasedAudio.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pw::game {
namespace {

using test::AudioRig;
using test::Clip;

// A source on "Speaker" playing a steady 0.5, with the component under test beside it.
template <class C> struct SpeakerRig : AudioRig {
    AudioSource* Source = nullptr;
    C* Comp = nullptr;
    SpeakerRig() {
        Object* speaker = T.Make("Speaker");
        Source = speaker->Add<AudioSource>();
        // Looping keeps the signal steady however long a test steps.
        Source->Loop = true;
        Source->Clip = Clip("hum", 1.0, 0.5f);
        Source->Play();
        Comp = speaker->Add<C>();
    }
};

// The pan is x / dampener + offset, so 5 / 10 gives 0.5 and the left side drops to 0.5 * (1 - 0.5)
// = 0.25. For x = 20 the field holds 2, yet the output is the same as a full right pan. The
// target's y of 3 has no effect.
TEST(RelativeStereoPan, PansByTheTargetsXUpToTheLimits) {
    struct Case {
        float X, Offset;
        float Pan, Left, Right;
    } cases[] = {{5.0f, 0.0f, 0.5f, 0.25f, 0.5f},
                 {20.0f, 0.0f, 2.0f, 0.0f, 0.5f},
                 {-20.0f, 0.0f, -2.0f, 0.5f, 0.0f},
                 {0.0f, -0.5f, -0.5f, 0.5f, 0.25f}};
    for (const Case& c : cases) {
        SpeakerRig<RelativeStereoPan> rig;
        Object* target = rig.T.Make("Listener");
        target->SetPosition(Vec3(c.X, 3.0f, 0.0f));
        rig.Comp->target = Ref<Object>(target);
        rig.Comp->dampener = 10.0f;
        rig.Comp->offset = c.Offset;
        rig.T.Step(3);
        EXPECT_FLOAT_EQ(rig.Comp->targetX, c.X);
        EXPECT_FLOAT_EQ(rig.Comp->pan, c.Pan);
        EXPECT_NEAR(rig.Last(0), c.Left, 1e-5f) << c.X;
        EXPECT_NEAR(rig.Last(1), c.Right, 1e-5f) << c.X;
    }
}

// The volume is (x of target2 - x of target1) / dampener, with its sign kept: 5 / 10 gives 0.5 and
// an output of 0.25. At -0.5 the output is silent, and at 3 it stays at the clip's full 0.5.
TEST(RelativeVolume, FollowsTheTargetsDistanceBetweenSilenceAndFull) {
    struct Case {
        float X2;
        float Vol, Out;
    } cases[] = {{5.0f, 0.5f, 0.25f}, {-5.0f, -0.5f, 0.0f}, {30.0f, 3.0f, 0.5f}};
    for (const Case& c : cases) {
        SpeakerRig<RelativeVolume> rig;
        Object* a = rig.T.Make("A");
        Object* b = rig.T.Make("B");
        a->SetPosition(Vec3(2.0f, 0.0f, 0.0f));
        b->SetPosition(Vec3(2.0f + c.X2, 0.0f, 0.0f));
        rig.Comp->target1 = Ref<Object>(a);
        rig.Comp->target2 = Ref<Object>(b);
        rig.Comp->dampener = 10.0f;
        rig.T.Step(3);
        EXPECT_FLOAT_EQ(rig.Comp->target1X, 2.0f);
        EXPECT_FLOAT_EQ(rig.Comp->vol, c.Vol);
        EXPECT_NEAR(rig.Last(0), c.Out, 1e-5f) << c.X2;
    }
}

TEST(PositionalAudio, AMissingSourceOrTargetIsReportedOnce) {
    pw::test::TestWorld t;
    t.Make("Pan")->Add<RelativeStereoPan>();
    t.Make("Vol")->Add<RelativeVolume>();
    t.Step(3);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "RelativeStereoPan on 'Pan': the object has no AudioSource"));
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "RelativeStereoPan on 'Pan': target is not set"));
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "RelativeVolume on 'Vol': the object has no AudioSource"));
    // Two components with two missing parts each give four errors. Three frames have run, so a
    // report repeated every frame would push the count higher.
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 4);
}

// The turn is measured on the quaternion's z, the sine of half the angle, not in degrees. At 40
// degrees z is about 0.342, which is also the first pitch. At 100 degrees z is about 0.766, so the
// pitch becomes 0.342 + (0.342 - 0.766) * 0.5, about 0.130.
TEST(RotationBasedAudio, BendsThePitchByHalfTheTurnSinceTheStart) {
    pw::test::TestWorld t;
    Object* wheel = t.Make("Wheel");
    wheel->SetRotation(glm::angleAxis(glm::radians(40.0f), Vec3(0, 0, 1)));
    auto* source = wheel->Add<AudioSource>();
    auto* comp = wheel->Add<RotationBasedAudio>();
    comp->source = Ref<AudioSource>(source);
    t.Step(1);
    const float start = std::sin(glm::radians(20.0f)); // z of the quaternion
    EXPECT_FLOAT_EQ(comp->objectRotation, start);
    EXPECT_NEAR(source->Pitch, start, 1e-6f);
    wheel->SetRotation(glm::angleAxis(glm::radians(100.0f), Vec3(0, 0, 1)));
    t.Step(1);
    const float now = std::sin(glm::radians(50.0f));
    EXPECT_NEAR(source->Pitch, start + (start - now) * 0.5f, 1e-6f);
}

} // namespace
} // namespace pw::game
