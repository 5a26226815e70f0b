// Places the rich customer whenever the rich-customer placement's cooldown has run out (after the main
// tutorial), one at a time, and raises the placement's offer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"

namespace Quenlo::Monetizations {
class RewardVideoAd;
}
namespace Quenlo::Tutorials {
class Tutorial;
}
namespace Quenlo::Utils {
class GameEvent;
}
namespace Quenlo::Tillbrook::Customers {
class Customer;
}

namespace Quenlo::Tillbrook::Ads {

class RichCustomerSpawner : public engine::Behaviour {
public:
    static constexpr const char* SpawnedName = "Rich Customer";

    engine::Ref<Quenlo::Utils::GameEvent> richCustomerSpawnedEvent;
    engine::Ref<Customers::Customer> richCustomerTemplate;
    engine::Ref<Quenlo::Monetizations::RewardVideoAd> rewardVideoAd;
    std::vector<engine::Ref<engine::SceneObject>> pointsToWaiting;
    engine::Ref<Quenlo::Tutorials::Tutorial> mainTutorial;
    int32_t spawneds = 0;  // run-time

    static inline engine::Event<> OnRichCustomerSpawned;

    // The new customer, or none when the template or a waiting point is missing.
    Customers::Customer* SpawnRichCustomer();
    void Despawn();

    static void Describe(engine::Schema<RichCustomerSpawner>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // A customer removed without leaving (a stuck one is cleared away) still frees its place.
    void CustomerDestroyed(Customers::Customer* customer);

    engine::Ref<Customers::Customer> live;
    bool warnedNoPoint = false;
};

}  // namespace Quenlo::Tillbrook::Ads
