// The rich customer: waits at its point for the player to watch a rewarded video for it, shops after a
// watched one, walks out after a failed one or when its time runs out, and on its way to the counter has its
// cart rewritten to about what the next two expansions cost. Also its on-screen ad button and its money
// drops while it shops.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "src/Quenlo.Utils/RequiresParent.h"

namespace engine {
class Collider;
}
namespace Quenlo::Bank {
class Collectable;
}
namespace Quenlo::Monetizations {
class RewardVideoAd;
}
namespace Quenlo::Upgrades {
class Upgrade;
}
namespace Quenlo::Utils {
class CooldownTimerBehaviour;
}
namespace Quenlo::Tillbrook::Cashier {
class CashierBehavior;
}
namespace Quenlo::Tillbrook::UI {
class SpawnIndicatorInCanvas;
}

namespace Quenlo::Tillbrook::Customers {

class Customer;
class CustomerMovementNavmesh;
class CustomerRoutingAndInteraction;

class RichCustomer : public engine::Behaviour {
public:
    static constexpr const char* PlayerTag = "Player";
    // What the cart is worth when no next expansion has cost left.
    static constexpr int32_t FallbackTarget = 100000;

    engine::Ref<Customers::Customer> customer;
    engine::Ref<Customers::CustomerMovementNavmesh> customerMovementNavmesh;
    engine::Ref<Customers::CustomerRoutingAndInteraction> customerRoutingAndInteraction;
    engine::Ref<Quenlo::Monetizations::RewardVideoAd> rewardVideoAd;
    engine::Ref<Quenlo::Utils::CooldownTimerBehaviour> waitingTime;
    engine::Ref<engine::SceneObject> waitingPointing;  // its position and facing
    bool playerIsNear = false;

    engine::Event<> OnEnter;
    engine::Event<> OnExit;
    static inline engine::Event<> OnAnyEnter;
    static inline engine::Event<> OnAnyExit;

    Customers::Customer* Customer() const { return customer.Get(); }
    bool IsWaiting() const;
    bool IsListeningToAd() const { return listeningToAd; }

    void SetWaitingPoint(engine::SceneObject* point) { waitingPointing.Reset(point); }
    void SetWaiting(bool waiting);
    void Success();
    void Refused();
    void Decline();
    void TurnProductsToRich(Cashier::CashierBehavior* cashier);
    // The ad's outcome is heard only from the player's request for this customer until that ad ends, so a
    // video watched for another offer (or another rich customer) leaves this one waiting.
    void ListenToAd(bool listen);

    static void Describe(engine::Schema<RichCustomer>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void ReachedToWaitingPoint();
    void AdEnded() { ListenToAd(false); }
    void Subscribe(bool add);

    bool listeningToAd = false;
};

class RichCustomerRvButton : public Quenlo::Utils::RequiresParent<RichCustomer> {
public:
    engine::Ref<Quenlo::Monetizations::RewardVideoAd> ad;

    void Show();
    void Hide();
    void SuitcaseAdButtonPressed();
    UI::SpawnIndicatorInCanvas* IndicatorSpawn() const { return indicatorSpawn.Get(); }
    engine::ui::Button* IndicatorButton() const { return indicatorButton.Get(); }

    static void Describe(engine::Schema<RichCustomerRvButton>& s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe(bool add);

    engine::Ref<UI::SpawnIndicatorInCanvas> indicatorSpawn;
    engine::Ref<engine::ui::Button> indicatorButton;
    engine::Ref<RichCustomer> subscribedCustomer;
    engine::Ref<Customers::CustomerRoutingAndInteraction> subscribedRouting;
};

class DropMoneyForRichCustomer : public engine::Behaviour {
public:
    engine::Ref<RichCustomer> richCustomer;
    std::vector<int32_t> dropPricePerMarket;
    engine::Ref<Quenlo::Upgrades::Upgrade> marketUpgrade;
    engine::Ref<Quenlo::Bank::Collectable> collectableMoney;
    float distancePosition = 1.5f;
    float minTimeToDrop = 10.f;
    float maxTimeToDrop = 20.f;
    engine::Ref<Quenlo::Utils::CooldownTimerBehaviour> cooldownTimerBehaviour;

    void Drop();

    static void Describe(engine::Schema<DropMoneyForRichCustomer>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void GoShopping();
    void GoToCashier(Cashier::CashierBehavior* cashier);
    void Leaving();
    void Subscribe(bool add);
    int32_t DropValue();

    engine::Ref<Customers::CustomerRoutingAndInteraction> subscribedRouting;
    engine::Ref<Customers::Customer> subscribedCustomer;
    engine::Ref<Quenlo::Utils::CooldownTimerBehaviour> subscribedTimer;
    bool warnedPastEnd = false;
};

}  // namespace Quenlo::Tillbrook::Customers
