/*
 * Tests how a ParticleSystem emits, ages, limits and drops its particles. An Emitter sets up a
 * system with round numbers, the world is stepped in frames of 1/60 s, and the particles are then
 * counted or compared with values worked out from their age.
 */
#include "platform/anim/ParticleSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

struct Emitter {
    Emitter() {
        Object* o = t.Make("Sparks");
        o->SetPosition(Vec3(1, 2, 0));
        ps = o->Add<ParticleSystem>();
        ps->Rate = 60.0f;
        ps->Lifetime = 0.5f;
        ps->Speed = 4.0f;
        // No spread, so particles fly straight up and their positions can be predicted.
        ps->SpreadAngle = 0.0f;
        ps->StartSize = 1.0f;
        ps->EndSize = 0.0f;
        ps->StartColor = Color(1, 1, 1, 1);
        ps->EndColor = Color(1, 1, 1, 0);
    }
    test::TestWorld t;
    ParticleSystem* ps;
};

TEST(ParticleSystem, EmitsAtItsRateAndParticlesMoveAndAge) {
    Emitter e;
    EXPECT_TRUE(e.ps->IsPlaying()) << "plays on creation by default";
    e.t.Step(30); // 0.5 s at 60 a second, each living 0.5 s
    const auto& particles = e.ps->Particles();
    // One more or less is allowed, as a birth or death may fall on either side of the last frame.
    EXPECT_NEAR(static_cast<int>(particles.size()), 30, 1);
    const auto& oldest = particles.front();
    EXPECT_NEAR(oldest.Position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(oldest.Position.y, 2.0f + 4.0f * oldest.Age, 1e-3f) << "moves up at Speed";
    EXPECT_NEAR(e.ps->SizeOf(oldest), 1.0f - oldest.Life(), 1e-4f);
    EXPECT_NEAR(e.ps->ColorOf(oldest).a, 1.0f - oldest.Life(), 1e-4f);
    EXPECT_GT(oldest.Life(), 0.9f);
    e.t.Step(60);
    EXPECT_LE(e.ps->Particles().size(), 31u) << "old particles die";
}

TEST(ParticleSystem, StoppedParticlesPlayOut) {
    Emitter e;
    e.t.Step(15);
    e.ps->Stop();
    EXPECT_FALSE(e.ps->IsPlaying());
    std::size_t before = e.ps->Particles().size();
    ASSERT_GT(before, 0u);
    // 33 frames make 0.55 s: the first particles are past their 0.5 s, while the last are only
    // about 0.3 s old.
    e.t.Step(18); // the oldest pass their half second
    EXPECT_GT(e.ps->Particles().size(), 0u);
    EXPECT_LT(e.ps->Particles().size(), before) << "no new ones, old ones die";
    EXPECT_TRUE(e.ps->IsAlive());
    e.t.StepSeconds(0.6);
    EXPECT_TRUE(e.ps->Particles().empty());
    EXPECT_FALSE(e.ps->IsAlive());
    e.ps->Play();
    e.t.Step(2);
    EXPECT_FALSE(e.ps->Particles().empty()) << "plays again";
}

TEST(ParticleSystem, ANonLoopingEmitterStopsAfterItsDuration) {
    Emitter e;
    e.ps->Looping = false;
    e.ps->Duration = 0.25f;
    // Starts again so that the new duration counts from here.
    e.ps->Play();
    e.t.StepSeconds(0.4);
    EXPECT_FALSE(e.ps->IsPlaying());
    e.t.StepSeconds(1.0);
    EXPECT_TRUE(e.ps->Particles().empty());
}

TEST(ParticleSystem, SpreadStaysInsideItsCone) {
    Emitter e;
    e.ps->SpreadAngle = 90.0f;
    e.t.Step(20);
    for (const auto& p : e.ps->Particles()) {
        // The angle is the full width of the cone, so 90 allows 45 degrees to either side of up
        // and a vertical speed of at least 2.83.
        EXPECT_GE(p.Velocity.y, 4.0f * std::cos(45.0f * Deg2Rad) - 1e-3f);
        EXPECT_NEAR(glm::length(p.Velocity), 4.0f, 1e-3f);
    }
}

TEST(ParticleSystem, NeverHoldsMoreThanMaxParticles) {
    Emitter e;
    e.ps->MaxParticles = 5;
    e.t.Step(20);
    // About 20 would have been emitted by now, with none old enough to die.
    EXPECT_EQ(e.ps->Particles().size(), 5u);
    // Clear also stops the emitter, not just removing its particles.
    e.ps->Clear();
    EXPECT_TRUE(e.ps->Particles().empty());
    EXPECT_FALSE(e.ps->IsPlaying());
}

} // namespace
} // namespace pw
