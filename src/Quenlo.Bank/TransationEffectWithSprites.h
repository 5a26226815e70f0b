// The coin-flight effect: a burst of particles, made through its life method, that flies from one transform
// to another, textured with the resource's icon when one is given.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/render/Texture.h"
#include "src/Quenlo.Bank/CurrencyLifeMethod.h"
#include "src/Quenlo.Bank/TransationEffect.h"

namespace Quenlo::Bank::Effects {

class TransationEffectWithSprites : public TransationEffect {
public:
    engine::Ref<engine::SceneObject> particlesTemplate;  // carries a ParticleResourceDrop
    engine::Ref<CurrencyLifeMethod> currencyLifeMethod;
    float delay = 1.5f;
    float speed = 35.f;

    void Play(engine::Transform* from, engine::Transform* to) override;
    void Play(engine::Transform* from, engine::Transform* to, Resource* currency) override;
    void Play(engine::Transform* from, engine::Transform* to, Action onFinished) override;
    void Play(engine::Transform* from, engine::Transform* to, Resource* currency, Action onFinished) override;
    void Play(engine::Transform* from, engine::Transform* to, float delay, float speed) override;
    void Play(engine::Transform* from, engine::Transform* to, Resource* currency, float delay, float speed) override;
    void Play(engine::Transform* from, engine::Transform* to, float delay, float speed, Action onFinished) override;
    void Play(engine::Transform* from, engine::Transform* to, Resource* currency, float delay, float speed,
              Action onFinished) override;

    void Play(engine::Transform* from, engine::Transform* to, engine::Sprite* icon);
    void Play(engine::Transform* from, engine::Transform* to, engine::Sprite* icon, Action onFinished);
    void Play(engine::Transform* from, engine::Transform* to, engine::Sprite* icon, float delay, float speed);
    void Play(engine::Transform* from, engine::Transform* to, engine::Sprite* icon, float delay, float speed,
              Action onFinished);

    static void Describe(engine::Schema<TransationEffectWithSprites>& s);

private:
    // The one path every overload takes; a missing icon keeps the template's texture.
    void Launch(engine::Transform* from, engine::Transform* to, engine::Sprite* icon, float delay, float speed,
                Action onFinished);
};

}  // namespace Quenlo::Bank::Effects
