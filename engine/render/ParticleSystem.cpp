/*
 * Steps particle systems and keeps their live particles in a plain vector. ParticleSimulation
 * holds references to the enabled systems, which OnEnable and OnDisable add and remove, and its
 * Animate calls Simulate on those whose object is active. Simulate ages and moves the particles,
 * then emits new ones through Spawn, which enforces maxParticles. Play, Pause and Stop set the
 * state that the next step reads: a paused system freezes, while a stopped one still moves the
 * particles it has left.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"

namespace engine {

void ParticleBurst::Describe(Schema<ParticleBurst>& s) {
    s.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleSystem::Describe(Schema<ParticleSystem>& s) {
    s.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("randomSeed", &ParticleSystem::randomSeed);
}

void ParticleSystemRenderer::Describe(Schema<ParticleSystemRenderer>& s) {
    s.Field("maxParticleSize", &ParticleSystemRenderer::maxParticleSize)
        .Field("minParticleSize", &ParticleSystemRenderer::minParticleSize);
}

// References are collected before fn runs, so a system destroyed during the walk is skipped.
template <class Fn>
void ParticleSystem::ForTree(bool withChildren, Fn&& fn) {
    if (!withChildren) return fn(*this);
    std::vector<Ref<ParticleSystem>> tree;
    for (auto* s : Owner().GetComponentsInChildren<ParticleSystem>(true)) tree.emplace_back(s);
    for (auto& ref : tree)
        if (auto* s = ref.Get()) fn(*s);
}

// Only a stopped system starts its cycle afresh; a paused one keeps its time and emission debt. A
// one-shot counts as playing until its last particle dies, so Play does nothing before then.
void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) {
        if (s.state_ == State::Playing) return;
        if (s.state_ == State::Stopped) {
            s.time_ = 0.f;
            s.emitDebt_ = 0.0;
            s.emitting_ = true;
        }
        s.state_ = State::Playing;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& s) {
        s.state_ = State::Stopped;
        s.emitting_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) s.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) { s.state_ = State::Paused; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

// Checks neither the state nor emissionEnabled, but the maxParticles cap still applies.
void ParticleSystem::Emit(int count) { Spawn(count); }

size_t ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return out.size();
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int count) {
    size_t n = count < 0 ? particles.size() : std::min(particles.size(), static_cast<size_t>(count));
    // The cap applies here as well, with a negative maxParticles counting as 0: 50 particles with
    // count 20 and a cap of 10 keep the first 10.
    n = std::min(n, static_cast<size_t>(std::max(maxParticles, 0)));
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

// Seeding happens once, on first use, so a later change to randomSeed has no effect and a replay
// continues the sequence.
std::mt19937& ParticleSystem::Rng() {
    // Its own generator: effects must not move the game's seeded random sequence.
    if (!seeded_) {
        rng_.seed(randomSeed != 0 ? randomSeed : static_cast<uint32_t>(InstanceId()));
        seeded_ = true;
    }
    return rng_;
}

void ParticleSystem::Spawn(int count) {
    if (count <= 0) return;
    size_t room = static_cast<size_t>(std::max(maxParticles, 0));
    // Must come before the subtraction below, which would wrap round if more particles were alive
    // than the cap allows.
    if (particles_.size() >= room) return;
    size_t n = std::min(static_cast<size_t>(count), room - particles_.size());
    auto& rng = Rng();
    std::normal_distribution<float> normal(0.f, 1.f);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    const Transform& t = GetTransform();
    const bool world = simulationSpace == ParticleSimulationSpace::World;
    for (size_t i = 0; i < n; ++i) {
        // Three normally distributed components, once normalised, favour no direction; uniform
        // ones would crowd towards the corners of a cube.
        Vec3 dir(normal(rng), normal(rng), normal(rng));
        float len = glm::length(dir);
        dir = len > 1e-6f ? dir / len : kUp;
        // The cube root spreads particles evenly through the volume: a random value of 0.125 lands
        // at half the radius, and that inner half holds an eighth of the sphere.
        Vec3 local = dir * shapeRadius * std::cbrt(unit(rng));
        Particle p;
        p.position = world ? t.TransformPoint(local) : local;
        p.velocity = (world ? t.TransformDirection(dir) : dir) * startSpeed;
        p.startLifetime = p.remainingLifetime = startLifetime;
        p.startSize = startSize;
        p.startColor = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negated comparison so that a NaN step is rejected along with zero and negative
    // ones.
    if (state_ == State::Paused || !(dt > 0.f)) return;

    Vec3 gravity = Vec3(0.f, -9.81f, 0.f) * gravityModifier;
    // Gravity points down in the world, so for local particles it is turned into the object's
    // space.
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0.f)
        gravity = GetTransform().InverseTransformDirection(gravity);
    // Ageing comes first, so particles that expire in this step are not moved. New ones are
    // spawned after the move and first travel in the next step.
    std::erase_if(particles_, [dt](Particle& p) {
        p.remainingLifetime -= dt;
        return p.remainingLifetime <= 0.f;
    });
    for (auto& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }

    if (state_ != State::Playing) return;
    if (emitting_) {
        const float cycle = std::max(duration, 0.01f);
        float from = time_, to = time_ + dt;
        if (emissionEnabled) {
            // Bursts whose time falls in [from, to), cycle by cycle.
            long k0 = static_cast<long>(std::floor(from / cycle));
            long k1 = looping ? static_cast<long>(std::floor(to / cycle)) : k0;
            // Limits a long step over a short cycle to the last 17 cycles: a cycle of 0.01 and a
            // step of 1 second from time 0 look at cycles 84 to 100.
            k0 = std::max(k0, k1 - 16);
            for (long k = k0; k <= k1; ++k)
                for (auto& b : bursts) {
                    // With a looping cycle of 5 and a step from 4.9 to 5.1, a burst at 0 fires as
                    // the start of cycle 1, at 5. The half-open range keeps a burst on a step
                    // boundary from firing twice.
                    float at = static_cast<float>(k) * cycle + b.time;
                    if (b.time <= cycle && from <= at && at < to) Spawn(b.count);
                }
            // A one-shot emits only up to the end of its cycle: the same step counts 0.1 seconds
            // instead of 0.2.
            float active = looping ? dt : std::max(0.f, std::min(to, cycle) - from);
            // Carries fractions of a particle between steps: 10 per second at 0.016 seconds adds
            // 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12. Particles that
            // Spawn has no room for are not owed later.
            emitDebt_ += static_cast<double>(rateOverTime) * active;
            int n = static_cast<int>(std::floor(emitDebt_));
            emitDebt_ -= n;
            Spawn(n);
        }
        if (to >= cycle) {
            if (looping)
                time_ = std::fmod(to, cycle);
            else {
                time_ = cycle;
                emitting_ = false;
            }
        } else {
            time_ = to;
        }
    }
    // A one-shot stays in the playing state until its last particle is gone.
    if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::OnEnable() {
    GetRuntime().Service<ParticleSimulation>().Add(this);
    if (playOnAwake) Play(false);
}

// Stopping here means that the next OnEnable with playOnAwake starts from time 0 with no old
// particles.
void ParticleSystem::OnDisable() {
    if (auto* sim = GetRuntime().FindService<ParticleSimulation>()) sim->Remove(this);
    Stop(false, ParticleStopBehavior::StopEmittingAndClear);
}

Bounds ParticleSystemRenderer::GetBounds() const {
    auto* system = GetComponent<ParticleSystem>();
    std::vector<Particle> particles;
    if (!system || system->GetParticles(particles) == 0) return Bounds(GetTransform().Position(), Vec3(0.f));
    const bool world = system->simulationSpace == ParticleSimulationSpace::World;
    Bounds b;
    for (size_t i = 0; i < particles.size(); ++i) {
        Vec3 p = world ? particles[i].position : GetTransform().TransformPoint(particles[i].position);
        Bounds one(p, Vec3(particles[i].startSize));
        // The first box replaces the default one, whose value must not widen the result.
        if (i == 0)
            b = one;
        else
            b.Encapsulate(one);
    }
    return b;
}

ParticleSimulation::ParticleSimulation(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(this); }
ParticleSimulation::~ParticleSimulation() { runtime_.RemoveSystem(this); }

void ParticleSimulation::Remove(ParticleSystem* s) {
    std::erase_if(systems_, [s](const Ref<ParticleSystem>& r) { return !r || r.Get() == s; });
}

void ParticleSimulation::Animate(float dt) {
    const double unscaled = runtime_.Clock().unscaledDeltaTime;
    // Iterates over a copy, so adding or removing a system during the step cannot invalidate the
    // loop.
    auto systems = systems_;
    for (auto& ref : systems) {
        ParticleSystem* s = ref.Get();
        if (!s || s->IsDestroying() || !s->Owner().ActiveInHierarchy()) continue;
        s->Simulate(s->useUnscaledTime ? static_cast<float>(unscaled) : dt);
    }
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::ParticleSystem, "ParticleSystem", engine::Component)
ENGINE_REGISTER_TYPE(engine::ParticleSystemRenderer, "ParticleSystemRenderer", engine::Renderer)
