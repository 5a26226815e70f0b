// A checkout counter: a queue of customers along a spline, a service timer that runs while staff stands
// in its station, and the pending payout it pays into its money pile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/spline/Spline.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Utils/GameEvent.h"
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"
#include "src/game/Cashier/ICashierStaff.h"
#include "src/game/ColliderHelper.h"
#include "src/game/Customers/ICheckout.h"

namespace Quenlo::Tillbrook::Singletons {
// A declaration is enough, as this header just hands out a reference; code that reads the
// parameters needs the full type.
struct CashierParameters;
}

namespace Quenlo::Tillbrook::Cashier {

// The ICheckout side is what customers queue through, and the events tell displays what changed.
class CashierBehavior : public engine::Behaviour, public Customers::ICheckout {
public:
    using Customer = Customers::Customer;
    using ShoppingCartEvent = engine::Event<Quenlo::Bank::Inventory*>;
    using CashierPayoutEvent = engine::Event<int32_t, bool>;

    // When set, the counter counts as open just while the player stands in the station.
    bool onlyWorksWithPlayer = false;
    // When set, the player is not counted as staff. The presence flag and its events still work,
    // and the player's speed still applies beside an NPC.
    bool ignoresPlayer = false;
    engine::Ref<Quenlo::Utils::CooldownTimerBehaviour> cooldownTimerBehaviour;
    // Setting this makes the money pile the payout target; when it is empty, the payout goes to
    // currency.
    engine::Ref<Quenlo::Bank::Inventory> inventory;
    engine::Ref<Quenlo::Bank::Resource> currency;
    engine::Ref<Quenlo::Utils::GameEvent> customersAreWaitingEvent;
    engine::Ref<Quenlo::Utils::GameEvent> customersBeingAttendedEvent;
    engine::Ref<engine::Spline> queueSpline;
    // Step size of the queue along the spline, separate from the spline's own segment count. At
    // 40, each queue point moves a customer 1/40 of the way, so a larger value packs the queue
    // tighter. Values below 1 count as 1.
    int32_t splineSegments = 40;
    engine::Ref<ColliderHelper> cashierTrigger;
    engine::Ref<ColliderHelper> cashierCustomerTrigger;

    engine::Event<Customer*> OnCustomerEnteredQueue;
    engine::Event<> OnCustomerLeftQueue;
    engine::Event<> OnCustomerBeingAttended;
    // The customer is null when the timer ran out with no attended customer left.
    engine::Event<Customer*> OnCustomerTimerEnded;
    ShoppingCartEvent OnShoppingCartChanged;
    CashierPayoutEvent OnCashierPayoutAccumulated;  // accumulated payout, player in station
    CashierPayoutEvent OnCashierPaidOut;            // amount, player in station
    engine::Event<> OnPlayerInCashier;
    engine::Event<> OnPlayerLeftCashier;
    // The static events are shared by all counters. Their arguments do not say which counter
    // raised them.
    static inline engine::Event<> OnAnyCustomerEnteredQueue;
    static inline engine::Event<> OnAnyCustomerLeftQueue;
    static inline engine::Event<Customer*> OnAnyCustomerBeingAttended;
    static inline engine::Event<int32_t, bool> OnAnyCashierPayoutAccumulated;
    static inline engine::Event<int32_t, bool> OnAnyCashierPayout;
    static inline engine::Event<> OnPlayerInAnyCashier;
    static inline engine::Event<> OnPlayerLeftAnyCashier;

    // One set of parameters serves all counters, so a change made through this reference affects
    // each of them.
    static Singletons::CashierParameters& CashierParams();

    bool IsThisCashierOpen() const;
    bool IsCashierOnStation() const { return cashiersHere > 0; }
    bool UsesMoneyPile() const { return inventory.Get() != nullptr; }
    int32_t NumberOfCustomersOnQueue() const;
    int32_t NumberOfCustomersBeingAttended() const;
    int32_t CashiersHere() const { return cashiersHere; }
    // Clamped at zero, so an exit without a matching entry cannot make the count negative.
    void SetCashiersHere(int32_t value) { cashiersHere = value < 0 ? 0 : value; }
    float PayoutMultiplier() const;
    float NpcTimerMultiplier() const;
    bool PlayerInStation() const { return playerInStation; }
    // Leaves cashiersHere alone; the station trigger's handlers adjust that count themselves.
    void SetPlayerInStation(bool value);
    Quenlo::Utils::CooldownTimerBehaviour* CooldownTimerBehaviour() const { return cooldownTimerBehaviour.Get(); }
    int32_t AccumulatedPayout() const { return accumulatedPayout; }
    // The queued customers in arrival order; gone customers are already dropped.
    std::vector<Customer*> CustomersOnQueue();

    // The customer's queue point, or nothing.
    bool EnterCustomerOnQueue(Customer* customer, engine::Vec3& point) override;
    // False means the customer is not queued here. The call can drop gone customers and so raise
    // the queue events.
    bool GetCustomersPositionOnQueue(const Customer* customer, engine::Vec3& point) override;
    void RemoveCustomerFromQueue(Customer* customer) override;

    CashierBehavior* Counter() override { return this; }
    const std::string& CounterName() const override { return Owner().Name(); }
    engine::Event<>& CustomerLeftQueue() override { return OnCustomerLeftQueue; }
    engine::Event<Customer*>& CustomerTimerEnded() override { return OnCustomerTimerEnded; }
    void ActivateCashier();

    static void Describe(engine::Schema<CashierBehavior>& s);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Service time runs while this is above zero and a customer is attended.
    int32_t cashiersHere = 0;
    bool playerInStation = false;

private:
    void CashierTimeOut();
    void CustomerInCashier(engine::Collider* collider);
    void CustomerLeftCashier(engine::Collider* collider);
    void CashierEntered(engine::Collider* collider);
    void CashierLeft(engine::Collider* collider);
    void CustomerTimerUpdate();
    void PayoutAccumulationTimer();
    void CustomerPayout(Quenlo::Bank::Inventory* cart);
    void UpdateCashierIcon();
    // Index 0 is the front of the queue.
    engine::Vec3 PositionOnQueue(size_t index) const;
    // Drops customers that are gone without leaving the queue; the rest walk up as after a departure.
    void DropGoneCustomers();
    // Gives -1 for a customer that is not queued here.
    int IndexOnQueue(const Customer* customer) const;

    // Earned but not yet handed over; returns to zero after each payout.
    int32_t accumulatedPayout = 0;
    // The pending payout waits until engine time has passed this point, which each payment moves.
    float timeWhenNextPayout = 0.f;
    // The NPC cashier in the station (any staff handing its multipliers), none for the player.
    engine::Ref<ICashierStaff> npcCashierHere;
    // Arrival order, which decides where each customer stands.
    std::vector<engine::Ref<Customer>> customersOnQueue;
    // An attended customer also keeps its entry in customersOnQueue, so a departure has to clear
    // both lists.
    std::vector<engine::Ref<Customer>> customersBeingAttended;
};

}  // namespace Quenlo::Tillbrook::Cashier
