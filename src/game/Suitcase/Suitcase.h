// The money suitcase: waits out its lifetime (frozen while the player stands at it or play is paused), and
// pays the largest expansion cost when the suitcase placement's video is watched; the placement's end, a
// miss, the next customer wave or a restart of the placement's cooldown removes it.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Schema.h"
#include "src/game/Ads/SuitcaseEvents.h"

namespace engine {
class Collider;
}
namespace Quenlo::Bank {
class Resource;
}
namespace Quenlo::Bank::Effects {
class TransationEffect;
}
namespace Quenlo::Monetizations {
class Ad;
}
namespace Quenlo::Utils {
class CooldownTimer;
class GameEvent;
}  // namespace Quenlo::Utils

namespace Quenlo::Tillbrook::Suitcase {

class Suitcase : public engine::Behaviour {
public:
    static constexpr const char* PlayerTag = "Player";
    static constexpr const char* SpawnedLog = "Monetization: Suitcase spawned!!";

    engine::Ref<Quenlo::Monetizations::Ad> suitcaseAd;
    engine::Ref<Quenlo::Utils::GameEvent> suitcaseCollectedEvent;
    int32_t reward = 0;         // run-time, set before the first frame
    bool playerIsNear = false;  // run-time
    float countdown = 0.f;      // run-time
    engine::Ref<Quenlo::Bank::Resource> currency;
    engine::Ref<Quenlo::Bank::Effects::TransationEffect> effect;

    engine::Event<> OnEnter;
    engine::Event<> OnExit;
    static inline engine::Event<> OnAnyEnter;
    static inline engine::Event<> OnAnyExit;
    static inline engine::Event<float> OnSpawn;
    // The ad policy counts it; the event is declared below the policy.
    static inline engine::Event<>& OnDespawn = Ads::SuitcaseEvents::OnSuitcaseRemoved;
    static inline engine::Event<float> OnMoneyCollected;

    int32_t Reward() const { return reward; }
    bool PlayerIsNear() const { return playerIsNear; }
    void SelfDestroy();
    void SelfDestroy(int32_t wave);
    void HandleAdSuccess();

    static void Describe(engine::Schema<Suitcase>& s);

protected:
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine LifetimeTimer();
    void Subscribe(bool add);

    bool subscribed = false;
    engine::Ref<Quenlo::Utils::CooldownTimer> subscribedTimer;
};

}  // namespace Quenlo::Tillbrook::Suitcase
