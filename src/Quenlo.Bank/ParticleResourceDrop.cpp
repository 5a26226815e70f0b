/*
 * Steers particles by rewriting their positions each frame. The play methods meet in Launch, which
 * ends a flight in progress and starts the Fly routine; Fly asks TargetPoint for the aim, moves
 * what is alive, and at the end disposes of the object and calls back. running_ and flying_ are
 * the shared state: Launch sets them, and Stop, OnDisable and the end of Fly clear them. Launch
 * and Fly use the components that Awake finds.
 */
#include "src/Quenlo.Bank/ParticleResourceDrop.h"

#include <glm/geometric.hpp>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/Quenlo.Bank/CurrencyLifeMethod.h"

namespace Quenlo::Bank::Effects {

void ParticleResourceDrop::Describe(engine::Schema<ParticleResourceDrop>& s) {
    s.Field("currencyLifeMethod", &ParticleResourceDrop::currencyLifeMethod);
    s.Method("Stop", &ParticleResourceDrop::Stop);
}

void ParticleResourceDrop::Awake() {
    particle.Reset(Owner().GetComponent<engine::ParticleSystem>());
    particleSystemRenderer.Reset(Owner().GetComponent<engine::ParticleSystemRenderer>());
}

void ParticleResourceDrop::Play(const engine::Vec3& from, engine::Transform* to, float delay, float speed) {
    Launch(from, to, delay, speed, nullptr, nullptr);
}

void ParticleResourceDrop::Play(const engine::Vec3& from, engine::Transform* to, float delay, float speed,
                                engine::Sprite* icon) {
    Launch(from, to, delay, speed, icon, nullptr);
}

void ParticleResourceDrop::PlayWithEvent(const engine::Vec3& from, engine::Transform* to, float delay, float speed,
                                         Action onFinished) {
    Launch(from, to, delay, speed, nullptr, std::move(onFinished));
}

void ParticleResourceDrop::PlayWithEvent(const engine::Vec3& from, engine::Transform* to, float delay, float speed,
                                         engine::Sprite* icon, Action onFinished) {
    Launch(from, to, delay, speed, icon, std::move(onFinished));
}

void ParticleResourceDrop::Launch(const engine::Vec3& from, engine::Transform* to, float delay, float speed,
                                  engine::Sprite* icon, Action onFinished) {
    if (icon && particleSystemRenderer)
        if (engine::Material* material = particleSystemRenderer->GetMaterial()) {
            material->SetTexture("_BaseMap", icon->texture.Get());
            particleSystemRenderer->SetMaterial(material);
        }
    // One flight at a time: the earlier callback is released before the new flight starts. If it
    // came from Resource::PendingChange, that release applies the change.
    Stop();
    // Holding the scene object lets Fly notice when the target is destroyed. A null target still
    // waits out the delay, then finishes and reports.
    engine::Ref<engine::SceneObject> target(to ? &to->Owner() : nullptr);
    flying_ = true;
    running_ = StartRoutine(Fly(from, target, delay, speed, std::move(onFinished)));
}

void ParticleResourceDrop::Stop() {
    // The routine's frame holds the only copy of the callback: stopping it releases the callback uncalled.
    if (running_) StopRoutine(running_);
    running_ = {};
    flying_ = false;
}

// Deactivation (a pooled drop going back to its pool) ends the routine, and with it the callback.
void ParticleResourceDrop::OnDisable() {
    // Only forgets the handle, so that a later Stop does not act on a routine that has already
    // ended.
    running_ = {};
    flying_ = false;
}

void ParticleResourceDrop::Dispose() {
    if (auto* method = currencyLifeMethod.Get())
        method->Destroy(&Owner());
    else
        engine::Runtime::Current().Destroy(&Owner());
}

engine::Vec3 ParticleResourceDrop::TargetPoint(engine::SceneObject& target) const {
    engine::Vec3 world = target.GetTransform().Position();
    // A screen-space HUD icon sits at screen pixels: aim at the world point under it, as deep as the drop.
    if (auto* rect = target.GetComponent<engine::ui::RectTransform>()) {
        engine::ui::Canvas* root = rect->RootCanvas();
        engine::Camera* camera = engine::Camera::Main();
        if (root && camera && root->renderMode != engine::ui::RenderMode::WorldSpace && !root->EventCamera()) {
            const engine::Rect r = rect->ScreenRect();
            // Fly places the drop once, at the start of the flight, so the progress of the
            // particles does not alter this depth.
            const float depth = glm::length(GetTransform().Position() - camera->GetTransform().Position());
            world = camera->ScreenToWorldPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, depth});
        }
    }
    engine::ParticleSystem* system = particle.Get();
    // Local particles store positions relative to the system, so the aim must be in the same space
    // before distances are measured.
    if (system && system->simulationSpace == engine::ParticleSimulationSpace::Local)
        return system->GetTransform().InverseTransformPoint(world);
    return world;
}

// Start point and target come by value because the routine outlives the call that started it.
engine::Routine ParticleResourceDrop::Fly(engine::Vec3 from, engine::Ref<engine::SceneObject> target, float delay,
                                          float speed, Action onFinished) {
    GetTransform().SetPosition(from);
    // Playing starts before the wait, so particles can spread out during the delay.
    if (auto* system = particle.Get()) system->Play();
    co_await engine::Seconds{delay};
    std::vector<engine::Particle> particles;
    while (target) {
        // Looked up again each frame, as it can be gone after a wait; a missing system counts as
        // no particles and ends the flight.
        engine::ParticleSystem* system = particle.Get();
        const size_t count = system ? system->GetParticles(particles) : 0;
        if (count == 0) break;
        const engine::Vec3 aim = TargetPoint(*target);
        const float step = speed * engine::Time::DeltaTime();
        for (size_t i = 0; i < count; ++i) {
            engine::Particle& p = particles[i];
            const engine::Vec3 toAim = aim - p.position;
            const float distance = glm::length(toAim);
            // A particle within one step lands exactly on the aim instead of overshooting. At
            // speed 10 and a frame of 0.02 s the step is 0.2: from distance 0.24 a particle comes
            // to 0.04, within ArrivalDistance, and its life ends.
            p.position = distance <= step || distance == 0.f ? aim : p.position + toAim / distance * step;
            if (glm::length(aim - p.position) <= ArrivalDistance) p.remainingLifetime = 0.f;
        }
        // The vector is a copy, so moves and ended lifetimes take effect only here.
        system->SetParticles(particles, static_cast<int>(count));
        co_await engine::NextFrame{};
    }
    // Finish: the drop is disposed of before the report, so a pooled drop is free again when its owner hears.
    flying_ = false;
    // Cleared before Dispose and the callback, so a Stop from either finds no handle and does not
    // stop the routine still running.
    running_ = {};
    Dispose();
    if (onFinished) onFinished();
}

}  // namespace Quenlo::Bank::Effects

ENGINE_REGISTER_TYPE(Quenlo::Bank::Effects::ParticleResourceDrop, "Quenlo.Bank.Effects.ParticleResourceDrop",
                     engine::Behaviour)
