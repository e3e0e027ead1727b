/*
 * Emits, moves and ages particles on the CPU. Simulate does the work each late frame: it updates
 * and removes old particles first, then turns elapsed time into new ones through _emitDebt, so a
 * new particle is first moved on the following step.
 */
#include "platform/anim/ParticleSystem.h"

#include "platform/core/Random.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace pw {

PW_COMPONENT(ParticleSystem, Component)

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("PlayOnCreate", &ParticleSystem::PlayOnCreate);
    t.Field("Looping", &ParticleSystem::Looping);
    t.Field("Duration", &ParticleSystem::Duration);
    t.Field("Rate", &ParticleSystem::Rate);
    t.Field("Lifetime", &ParticleSystem::Lifetime);
    t.Field("Speed", &ParticleSystem::Speed);
    t.Field("SpreadAngle", &ParticleSystem::SpreadAngle);
    t.Field("StartSize", &ParticleSystem::StartSize);
    t.Field("EndSize", &ParticleSystem::EndSize);
    t.Field("StartColor", &ParticleSystem::StartColor);
    t.Field("EndColor", &ParticleSystem::EndColor);
    t.Field("MaxParticles", &ParticleSystem::MaxParticles);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", &ParticleSystem::Stop);
    t.Method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Play() {
    // Play during play restarts the Duration clock but keeps the fraction owed, so frequent calls
    // do not hold back emission.
    if (!_playing) {
        _emitDebt = 0.0f;
    }
    _playing = true;
    _playTime = 0.0f;
}

void ParticleSystem::Stop() {
    _playing = false;
}

void ParticleSystem::Clear() {
    _playing = false;
    _particles.clear();
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return Lerp(StartSize, EndSize, Clamp01(p.Life()));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::Lerp(StartColor, EndColor, Clamp01(p.Life()));
}

void ParticleSystem::Emit() {
    // At the limit the particle is dropped, and Simulate has already paid its debt, so no burst
    // follows when room returns.
    if (static_cast<int>(_particles.size()) >= MaxParticles) {
        return;
    }
    Object& o = GetObject();
    float half = SpreadAngle * 0.5f;
    float angle = half > 0.0f ? Random::Range(-half, half) * Deg2Rad : 0.0f;
    // Angle 0 points along local up; positive angles turn towards negative x.
    Vec3 local(-std::sin(angle), std::cos(angle), 0.0f);
    Particle p;
    p.Position = o.Position();
    p.Velocity = (o.Rotation() * local) * Speed;
    p.Lifetime = Lifetime;
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    for (Particle& p : _particles) {
        p.Age += dt;
        p.Position += p.Velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
    if (!_playing) {
        return;
    }
    _playTime += dt;
    float emitting = dt;
    if (!Looping && _playTime >= Duration) {
        // Counts just the part of the step before the end: Duration 5 with _playTime now 5.02 and
        // dt 0.03 leaves 0.01 s.
        emitting = std::max(0.0f, dt - (_playTime - Duration));
        _playing = false;
    }
    // The fraction carries over between steps: Rate 10 at dt 0.016 adds 0.16, so the seventh step
    // reaches 1.12, emits one and keeps 0.12.
    _emitDebt += std::max(0.0f, Rate) * emitting;
    while (_emitDebt >= 1.0f) {
        _emitDebt -= 1.0f;
        Emit();
    }
}

void ParticleSystem::OnCreate() {
    if (PlayOnCreate) {
        Play();
    }
}

void ParticleSystem::OnLateFrame() {
    Simulate(static_cast<float>(GetWorld().GetTime().DeltaTime));
}

} // namespace pw
