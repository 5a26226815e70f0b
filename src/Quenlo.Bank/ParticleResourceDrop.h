// One burst of coin particles: placed at a point, it waits, then steers every live particle to a target
// and reports once when none is left. A drop torn down before that (stopped, deactivated, returned to its
// pool, destroyed) releases its callback uncalled, so whoever waits on the callback's release still
// learns that the flight is over.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

namespace engine {
class Transform;
}

namespace Quenlo::Bank::Effects {

class CurrencyLifeMethod;

class ParticleResourceDrop : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<engine::ParticleSystemRenderer> particleSystemRenderer;
    engine::Ref<CurrencyLifeMethod> currencyLifeMethod;

    // Particles that end this close to the target die.
    static constexpr float ArrivalDistance = 0.05f;

    void Play(const engine::Vec3& from, engine::Transform* to, float delay, float speed);
    void Play(const engine::Vec3& from, engine::Transform* to, float delay, float speed, engine::Sprite* icon);
    void PlayWithEvent(const engine::Vec3& from, engine::Transform* to, float delay, float speed, Action onFinished);
    void PlayWithEvent(const engine::Vec3& from, engine::Transform* to, float delay, float speed, engine::Sprite* icon,
                       Action onFinished);
    void Stop();
    bool IsPlaying() const { return flying_; }

    static void Describe(engine::Schema<ParticleResourceDrop>& s);

protected:
    void Awake() override;
    void OnDisable() override;
    // Plain destruction unless a life method is set.
    virtual void Dispose();

private:
    void Launch(const engine::Vec3& from, engine::Transform* to, float delay, float speed, engine::Sprite* icon,
                Action onFinished);
    engine::Routine Fly(engine::Vec3 from, engine::Ref<engine::SceneObject> target, float delay, float speed,
                        Action onFinished);
    // Where the particles aim, in the system's simulation space.
    engine::Vec3 TargetPoint(engine::SceneObject& target) const;

    engine::RoutineHandle running_;
    bool flying_ = false;
};

}  // namespace Quenlo::Bank::Effects
