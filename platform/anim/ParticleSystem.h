#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace pw {

// A simple emitter: while playing it emits Rate particles a second from its object's position,
// each moving at Speed along the object's up direction turned by up to half of SpreadAngle
// either way, and living Lifetime seconds while its size and colour go from the start to the end
// values. Simulation only: the drawing package reads Particles() to draw them. Runs each frame
// in the late hooks, in game time.
class ParticleSystem : public Component {
    PW_TYPE(ParticleSystem)
public:
    struct Particle {
        Vec3 Position{0.0f}; // world position
        Vec3 Velocity{0.0f}; // units per second
        float Age = 0.0f;    // seconds
        float Lifetime = 1.0f;
        // 0 at birth, 1 at death.
        float Life() const { return Lifetime > 0.0f ? Age / Lifetime : 1.0f; }
    };

    bool PlayOnCreate = true;
    // Emit for ever (default) or only for Duration seconds after Play.
    bool Looping = true;
    float Duration = 5.0f;     // seconds
    float Rate = 10.0f;        // particles per second
    float Lifetime = 1.0f;     // seconds
    float Speed = 1.0f;        // units per second
    float SpreadAngle = 30.0f; // degrees, whole cone width
    float StartSize = 0.1f;    // world units
    float EndSize = 0.1f;
    Color StartColor = Color::White();
    Color EndColor = Color::White();
    int MaxParticles = 1000;

    static void Describe(TypeBuilder<ParticleSystem>& t);

    // Starts emitting (again); particles already out keep going.
    void Play();
    // Stops emitting; particles already emitted play out their lifetimes.
    void Stop();
    // Stops and removes every particle.
    void Clear();
    // Whether it is emitting.
    bool IsPlaying() const { return _playing; }
    // Whether it is emitting or has particles left.
    bool IsAlive() const { return _playing || !_particles.empty(); }

    const std::vector<Particle>& Particles() const { return _particles; }
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    // Advances the simulation by dt seconds (the late hook calls it with the frame time).
    void Simulate(float dt);

    void OnCreate() override;
    void OnLateFrame() override;

private:
    void Emit();

    std::vector<Particle> _particles;
    bool _playing = false;
    float _playTime = 0.0f;
    float _emitDebt = 0.0f;
};

} // namespace pw
