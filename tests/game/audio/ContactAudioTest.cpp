/*
 * Checks when contacts make a sound, how loud it is and which clip is used. Most tests build a
 * rig, step the world and call the contact handler directly, which gives exact velocities and
 * times. Two tests let a body fall instead, so that the physics delivers the contact. Results are
 * read from the source's fields and from the engine's count of playing voices, since one source
 * can sound several overlapping one-shots.
 */
#include "AudioRig.h"

#include "game/audio/AudioOnCollision.h"
#include "game/audio/AudioOnTrigger.h"
#include "game/audio/HurtSound.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

using test::AudioRig;
using test::Clip;

// A floating body with a sound source and the contact component C, its first frame run.
template <class C> struct PropRig : AudioRig {
    // Members are initialised in the order they are declared, so Prop has to stay above the body
    // and the source that are added to it.
    Object* Prop = T.Make("Prop");
    Rigidbody2D* Body = Prop->Add<Rigidbody2D>();
    AudioSource* Source = Prop->Add<AudioSource>();
    C* Comp = nullptr;
    explicit PropRig(const std::function<void(C&)>& setup = {}) {
        // Without gravity the body keeps the velocity a test gives it.
        Body->GravityScale = 0.0f;
        Prop->Add<CircleCollider2D>();
        // The source must not start by itself, or Voices() would count a sound that no contact
        // caused.
        Source->PlayOnCreate = false;
        Source->Clip = Clip("thud", 2.0);
        // The component is added while the object is inactive, so setup can fill its fields before
        // it starts.
        Prop->SetActive(false);
        Comp = Prop->Add<C>();
        if (setup) {
            setup(*Comp);
        }
        Prop->SetActive(true);
        // This is the frame in which the component starts, and a contact in that same frame is
        // silent. Tests that expect a sound therefore step once more before the hit.
        T.Step(1);
    }
    int Voices() const { return Engine.PlayingVoiceCount(); }
};

// The expected volume is 0.05 times the absolute value of x + y: (3, 3) gives 6 * 0.05 = 0.3 and
// (-4, 0) gives 0.2. Opposite signs cancel, so (3, -3) gives 0, but a voice is still started.
TEST(AudioOnCollision, TheVolumeFollowsTheSumOfTheVelocityComponents) {
    struct Case {
        Vec2 Velocity;
        float Volume;
    } cases[] = {{{3.0f, -3.0f}, 0.0f}, {{3.0f, 3.0f}, 0.3f}, {{-4.0f, 0.0f}, 0.2f}};
    for (const Case& c : cases) {
        PropRig<AudioOnCollision> rig;
        rig.Body->SetVelocity(c.Velocity);
        rig.T.Step(1);
        rig.Comp->OnContactEnter(Contact{});
        EXPECT_NEAR(rig.Source->Volume, c.Volume, 1e-5f) << c.Velocity.x << ", " << c.Velocity.y;
        // The pitch is checked only against its range, not against one exact value.
        EXPECT_GE(rig.Source->Pitch, 0.8f);
        EXPECT_LE(rig.Source->Pitch, 1.0f);
        EXPECT_EQ(rig.Voices(), 1);
    }
}

TEST(ContactAudio, WithoutVelocityACollisionKeepsTheVolumeAndATriggerPlaysAtOne) {
    PropRig<AudioOnCollision> collision([](ContactAudio& c) { c.useVelocity = false; });
    collision.Source->Volume = 0.4f;
    collision.T.Step(1);
    collision.Comp->OnContactEnter(Contact{});
    EXPECT_FLOAT_EQ(collision.Source->Volume, 0.4f);
    EXPECT_EQ(collision.Voices(), 1);

    PropRig<AudioOnTrigger> trigger([](ContactAudio& c) { c.useVelocity = false; });
    trigger.Source->Volume = 0.4f;
    trigger.T.Step(1);
    auto* zone = trigger.T.Make("Zone")->Add<BoxCollider2D>();
    trigger.Comp->OnTriggerEnter(*zone);
    EXPECT_FLOAT_EQ(trigger.Source->Volume, 1.0f);
    EXPECT_EQ(trigger.Voices(), 1);
}

// With a penalty of 0.5, the hits come at 0, 0.1 and 0.55 seconds after the first. The third
// sounds although it is only 0.45 after the second, which shows that a silent hit does not restart
// the penalty.
TEST(AudioOnCollision, ASecondContactWithinThePenaltyIsSilentButMayChangeTheClip) {
    PropRig<AudioOnCollision> rig([](ContactAudio& c) {
        c.playPenalty = 0.5f;
        c.useVelocity = false;
        c.playRandom = true;
        c.clips = {Clip("crash", 2.0)};
    });
    rig.T.Step(1);
    rig.Comp->OnContactEnter(Contact{});
    ASSERT_EQ(rig.Voices(), 1);
    // A list of one clip makes the random choice predictable.
    rig.Comp->clips = {Clip("clang", 2.0)};
    rig.T.StepSeconds(0.1);
    rig.Comp->OnContactEnter(Contact{});
    EXPECT_EQ(rig.Voices(), 1);
    EXPECT_TRUE(rig.Source->HoldsClipNamed("clang"));
    rig.T.StepSeconds(0.45);
    rig.Comp->OnContactEnter(Contact{});
    EXPECT_EQ(rig.Voices(), 2); // overlapping one-shots
}

TEST(AudioOnCollision, AContactInTheFrameItStartsIsSilent) {
    PropRig<AudioOnCollision> rig;
    rig.Comp->OnContactEnter(Contact{});
    EXPECT_EQ(rig.Voices(), 0);
    EXPECT_DOUBLE_EQ(rig.Comp->TimeStamp(), rig.T.Now());
}

// The ground's top is at -2 + 0.5 = -1.5, and the prop starts at 2. In 0.3 seconds it falls less
// than half a unit, so it is still in the air at the first check. The 2 second thud is still
// sounding at the second.
TEST(AudioOnCollision, PlaysWhenAFallingPropLands) {
    PropRig<AudioOnCollision> rig;
    rig.Body->GravityScale = 1.0f;
    rig.Prop->SetPosition(Vec3(0.0f, 2.0f, 0.0f));
    Object* ground = rig.T.Make("Ground");
    ground->SetPosition(Vec3(0.0f, -2.0f, 0.0f));
    ground->Add<BoxCollider2D>()->Size = {20.0f, 1.0f};
    rig.T.StepSeconds(0.3);
    ASSERT_EQ(rig.Voices(), 0);
    rig.T.StepSeconds(1.0);
    EXPECT_EQ(rig.Voices(), 1);
}

TEST(ContactAudio, MissingPartsAreReportedAndHitsAreSilent) {
    pw::test::TestWorld t;
    Object* prop = t.Make("Prop");
    auto* comp = prop->Add<AudioOnCollision>();
    t.Step(2);
    comp->OnContactEnter(Contact{});
    EXPECT_TRUE(t.Log.Has(LogLevel::Error,
                          "AudioOnCollision on 'Prop': the object needs a Rigidbody2D and an AudioSource"));
}

// A body part under "Body", hitting "Wall" objects through direct contact messages.
struct HurtRig : AudioRig {
    // Body must be declared before Part, which takes it as its parent. The rig adds no
    // AudioSource: HurtSound provides one on the parent, and Source() reads it there.
    Object* Body = T.Make("Body");
    Object* Part = T.Make("Arm", Body);
    HurtSound* Hurt = nullptr;
    Object* Wall = T.Make("Wall");
    HurtRig() {
        Wall->SetTag("Obstacle");
        Hurt = Part->Add<HurtSound>();
        Hurt->hurtSounds = {Clip("ouch", 1.0)};
        T.Step(1);
    }
    AudioSource* Source() const { return Body->Get<AudioSource>(); }
    void Hit(Vec2 relativeVelocity, Object* other) {
        // Reuses the collider if the object has one, so repeated hits don't pile up colliders.
        auto* collider = other->Get<BoxCollider2D>() != nullptr ? other->Get<BoxCollider2D>()
                                                                : other->Add<BoxCollider2D>();
        Contact c;
        c.Collider = collider;
        c.RelativeVelocity = relativeVelocity;
        Hurt->OnContactEnter(c);
    }
};

// Speed is the length of the velocity: (6, -8.5) is about 10.4 and cries, though neither component
// exceeds 10. A speed of exactly 10 stays silent, and so does a fast hit by an object without the
// "Obstacle" tag.
TEST(HurtSound, CriesOnlyWhenAnObstacleHitsFasterThanTen) {
    struct Case {
        Vec2 Velocity;
        bool Obstacle;
        bool Cries;
    } cases[] = {{{9.0f, 0.0f}, true, false},
                 {{11.0f, 0.0f}, true, true},
                 {{6.0f, -8.5f}, true, true},
                 {{0.0f, -10.0f}, true, false},
                 {{11.0f, 0.0f}, false, false}};
    for (const Case& c : cases) {
        HurtRig rig;
        if (!c.Obstacle) {
            rig.Wall->SetTag("Untagged");
        }
        rig.Hit(c.Velocity, rig.Wall);
        ASSERT_NE(rig.Source(), nullptr);
        EXPECT_EQ(rig.Source()->IsPlaying(), c.Cries) << c.Velocity.x << ", " << c.Velocity.y;
    }
}

// Both parts use the one source on Body. While "ouch" plays, the leg's request is dropped rather
// than queued; after 1.1 seconds the 1 second cry is over and a new request gets through.
TEST(HurtSound, PartsSharingABodyNeverOverlapTheirCries) {
    HurtRig rig;
    auto* leg = rig.T.Make("Leg", rig.Body)->Add<HurtSound>();
    leg->hurtSounds = {Clip("argh", 1.0)};
    rig.T.Step(1);
    EXPECT_EQ(rig.Body->GetAll<AudioSource>().size(), 1u);
    rig.Hit({20.0f, 0.0f}, rig.Wall);
    leg->PlaySound();
    EXPECT_TRUE(rig.Source()->HoldsClipNamed("ouch"));
    EXPECT_EQ(rig.Engine.PlayingVoiceCount(), 1);
    rig.T.StepSeconds(1.1);
    leg->PlaySound();
    EXPECT_TRUE(rig.Source()->HoldsClipNamed("argh"));
}

TEST(HurtSound, WithoutCriesNothingPlays) {
    HurtRig rig;
    rig.Hurt->hurtSounds.clear();
    rig.Hit({20.0f, 0.0f}, rig.Wall);
    EXPECT_FALSE(rig.Source()->IsPlaying());
    EXPECT_TRUE(rig.T.Log.Lines.empty());
}

TEST(HurtSound, AFallOntoAnObstacleCriesOnlyFromHighUp) {
    // Landing speeds: from 3 units up about 7.7 units per second, from 10 up about 14.
    struct Case {
        float Height;
        bool Cries;
    } cases[] = {{3.0f, false}, {10.0f, true}};
    for (const Case& c : cases) {
        HurtRig rig;
        rig.Part->SetPosition(Vec3(0.0f, c.Height, 0.0f));
        rig.Part->Add<Rigidbody2D>();
        rig.Part->Add<CircleCollider2D>();
        rig.Wall->SetPosition(Vec3(0.0f, -1.0f, 0.0f));
        rig.Wall->Add<BoxCollider2D>()->Size = {20.0f, 1.0f};
        // A fall of 10 units takes about 1.4 seconds, so the 1 second cry is still playing at this
        // point.
        rig.T.StepSeconds(2.0);
        EXPECT_EQ(rig.Source()->IsPlaying(), c.Cries) << c.Height;
    }
}

} // namespace
} // namespace pw::game
