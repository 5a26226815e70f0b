// Particle systems: emit particles over time and in bursts, move them under gravity for their lifetime, on
// the scaled clock in the frame's animation phase; play, stop (with children), pause, clear, and read and
// write the live particles. ParticleSystemRenderer is the renderer that draws them.
//
// Registered types: "ParticleSystem", "ParticleSystemRenderer".
#pragma once

#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

// Positions and velocities are in the system's simulation space (its object's local space, or the world).
struct Particle {
    Vec3 position{0.f};
    Vec3 velocity{0.f};
    float startLifetime = 1.f;
    float remainingLifetime = 1.f;  // a particle at 0 or below dies at the next step
    float startSize = 1.f;
    Color startColor;
};

struct ParticleBurst {
    float time = 0.f;  // seconds into each cycle of the system's duration
    int32_t count = 10;
    static void Describe(Schema<ParticleBurst>& s);
};

enum class ParticleSimulationSpace { Local, World };
inline EnumNames<ParticleSimulationSpace> DescribeEnum(ParticleSimulationSpace) {
    return {{ParticleSimulationSpace::Local, "Local"}, {ParticleSimulationSpace::World, "World"}};
}

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
public:
    // Authored.
    float duration = 5.f;  // one cycle of emission
    bool looping = true;
    bool playOnAwake = true;  // play whenever the object becomes active
    float startLifetime = 5.f;
    float startSpeed = 5.f;
    float startSize = 1.f;
    Color startColor;
    float gravityModifier = 0.f;
    int32_t maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool useUnscaledTime = false;
    bool emissionEnabled = true;  // rate and bursts
    float rateOverTime = 10.f;    // particles per second
    std::vector<ParticleBurst> bursts;
    float shapeRadius = 0.f;  // particles start within this sphere and fly outwards in random directions
    uint32_t randomSeed = 0;  // 0: a seed of its own

    // Starts a stopped system from the beginning of its cycle, or resumes a paused one.
    void Play(bool withChildren = true);
    // Stops emitting; live particles live on unless cleared.
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Emits at once, playing or not.
    void Emit(int count);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    // Stopped with no particle left.
    bool IsStopped() const { return state_ == State::Stopped && particles_.empty(); }
    bool IsEmitting() const { return state_ == State::Playing && emitting_; }
    bool IsAlive() const { return !particles_.empty() || IsEmitting(); }
    size_t ParticleCount() const { return particles_.size(); }
    // Seconds into the current cycle.
    float Time() const { return time_; }

    // Copies the live particles into `out` (resized to fit); returns how many.
    size_t GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles with the first `count` of the list (all when negative).
    void SetParticles(const std::vector<Particle>& particles, int count = -1);

    // One simulation step of `dt` seconds (the frame calls it with its time step).
    void Simulate(float dt);

    static void Describe(Schema<ParticleSystem>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class Fn>
    void ForTree(bool withChildren, Fn&& fn);
    void Spawn(int count);
    std::mt19937& Rng();

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0.f;
    double emitDebt_ = 0.0;
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool seeded_ = false;
};

class ParticleSystemRenderer : public Renderer {
public:
    float maxParticleSize = 0.5f;  // authored: the largest a particle may appear, as a fraction of the screen
    float minParticleSize = 0.f;

    // The world box around the live particles of the system on the same object.
    Bounds GetBounds() const override;
    static void Describe(Schema<ParticleSystemRenderer>& s);
};

// The per-runtime system that steps every active particle system.
class ParticleSimulation : public RuntimeService, public RuntimeSystem {
public:
    explicit ParticleSimulation(Runtime& runtime);
    ~ParticleSimulation() override;
    // After tweens and animation.
    int Order() const override { return SystemOrder::kParticles; }
    void Animate(float dt) override;
    void Add(ParticleSystem* s) { systems_.emplace_back(s); }
    void Remove(ParticleSystem* s);

private:
    Runtime& runtime_;
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace engine
