/*
 * Runs one checkout counter from a customer's arrival to the money handed over. A customer joins
 * through EnterCustomerOnQueue, gets a point on the spline, and becomes attended on touching the
 * customer trigger, which starts the service timer. FixedUpdate lets that timer run while staff is
 * present, and its time-out raises OnCustomerTimerEnded. The customer's own
 * OnFinishedPayingCashier leads to CustomerPayout, which saves up the price until
 * PayoutAccumulationTimer hands it over. Refs in both customer lists can turn null when a customer
 * disappears, so the methods skip or drop such entries.
 */
#include "src/game/Cashier/CashierBehavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/physics/Collider.h"
#include "src/game/Cashier/CashierManager.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Player/PlayerManager.h"
#include "src/game/Products/ProductPricesComponent.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Cashier {

using Customers::Customer;

namespace {

// The collider may sit on a child object, so the component is searched for up through the parents.
// The result is null for a null collider or when no parent has a T.
template <class T>
T* Carried(engine::Collider* collider) {
    return collider ? collider->Owner().GetComponentInParent<T>() : nullptr;
}

// A unit without price data sells for nothing, said once per resource, instead of failing the checkout.
int32_t PriceOf(Quenlo::Bank::Resource* resource) {
    if (!resource) return 0;
    if (auto* prices = resource->GetComponent<Products::ProductPricesComponent>()) return prices->ProductPrice();
    // Static, so the single warning covers all counters and not one per counter.
    static std::vector<engine::Ref<Quenlo::Bank::Resource>> warned;
    if (std::find(warned.begin(), warned.end(), resource) == warned.end()) {
        warned.emplace_back(resource);
        engine::Log::Warning("Cashier: {} has no product prices; its units count as price 0", resource->Name());
    }
    return 0;
}

}  // namespace

Singletons::CashierParameters& CashierBehavior::CashierParams() {
    return Singletons::SceneParameters::GetSceneParameters().cashierParameters;
}

// Open by default, even with nobody in the station; onlyWorksWithPlayer is what makes it depend on
// the player.
bool CashierBehavior::IsThisCashierOpen() const { return !onlyWorksWithPlayer || playerInStation; }

// Counts live refs and leaves the gone ones in place, which keeps the method const and raises no
// events.
int32_t CashierBehavior::NumberOfCustomersOnQueue() const {
    return static_cast<int32_t>(std::count_if(customersOnQueue.begin(), customersOnQueue.end(),
                                              [](const engine::Ref<Customer>& c) { return c.Get() != nullptr; }));
}

int32_t CashierBehavior::NumberOfCustomersBeingAttended() const {
    return static_cast<int32_t>(std::count_if(customersBeingAttended.begin(), customersBeingAttended.end(),
                                              [](const engine::Ref<Customer>& c) { return c.Get() != nullptr; }));
}

// Without an NPC in the station the payout stays unscaled, also when the player serves.
float CashierBehavior::PayoutMultiplier() const {
    auto* npc = npcCashierHere.Get();
    return npc ? npc->CashierEarningsMultiplier() : 1.f;
}

float CashierBehavior::NpcTimerMultiplier() const {
    auto* npc = npcCashierHere.Get();
    return npc ? npc->CashierSpeedMultiplier() : 1.f;
}

// Sets the flag and tells listeners; the staff count is left to the caller. The events fire on
// each call, even if the value did not change.
void CashierBehavior::SetPlayerInStation(bool value) {
    playerInStation = value;
    if (value) {
        OnPlayerInCashier.Invoke();
        OnPlayerInAnyCashier.Invoke();
    } else {
        OnPlayerLeftCashier.Invoke();
        OnPlayerLeftAnyCashier.Invoke();
    }
}

// Dropping gone customers first keeps null pointers out of the result, but it can also raise the
// queue events.
std::vector<Customer*> CashierBehavior::CustomersOnQueue() {
    DropGoneCustomers();
    std::vector<Customer*> out;
    for (auto& c : customersOnQueue) out.push_back(c.Get());
    return out;
}

// The reserved sizes are starting capacity, not limits. The timer and both triggers are optional.
// Each handler added here is removed in OnDestroy, so a new subscription needs its counterpart
// there.
void CashierBehavior::Awake() {
    customersOnQueue.reserve(30);
    customersBeingAttended.reserve(5);
    if (auto* timer = cooldownTimerBehaviour.Get()) timer->OnTimeOut.Add(this, &CashierBehavior::CashierTimeOut);
    if (auto* trigger = cashierCustomerTrigger.Get()) {
        trigger->OnContactEntered.Add(this, &CashierBehavior::CustomerInCashier);
        trigger->OnContactExited.Add(this, &CashierBehavior::CustomerLeftCashier);
    }
    if (auto* trigger = cashierTrigger.Get()) {
        trigger->OnContactEntered.Add(this, &CashierBehavior::CashierEntered);
        trigger->OnContactExited.Add(this, &CashierBehavior::CashierLeft);
    }
}

void CashierBehavior::Start() { ActivateCashier(); }

// Customers can outlive the counter, so those still queued must lose their CustomerPayout handler
// along with the timer and triggers; otherwise a later payment would call into a destroyed object.
void CashierBehavior::OnDestroy() {
    CashierManager::RemoveCashier(this);
    if (auto* timer = cooldownTimerBehaviour.Get()) timer->OnTimeOut.Remove(this, &CashierBehavior::CashierTimeOut);
    if (auto* trigger = cashierCustomerTrigger.Get()) {
        trigger->OnContactEntered.Remove(this, &CashierBehavior::CustomerInCashier);
        trigger->OnContactExited.Remove(this, &CashierBehavior::CustomerLeftCashier);
    }
    if (auto* trigger = cashierTrigger.Get()) {
        trigger->OnContactEntered.Remove(this, &CashierBehavior::CashierEntered);
        trigger->OnContactExited.Remove(this, &CashierBehavior::CashierLeft);
    }
    for (auto& c : customersOnQueue)
        if (auto* customer = c.Get()) customer->OnFinishedPayingCashier.Remove(this, &CashierBehavior::CustomerPayout);
}

void CashierBehavior::ActivateCashier() {
    Owner().SetActive(true);
    CashierManager::AddCashier(this);
}

// Gone customers are dropped first, so the timer step works on current lists.
void CashierBehavior::FixedUpdate() {
    DropGoneCustomers();
    CustomerTimerUpdate();
    PayoutAccumulationTimer();
}

// Callers rule out a null customer or drop gone entries beforehand, since null would match a ref
// whose customer has disappeared.
int CashierBehavior::IndexOnQueue(const Customer* customer) const {
    for (size_t i = 0; i < customersOnQueue.size(); ++i)
        if (customersOnQueue[i].Get() == customer) return static_cast<int>(i);
    return -1;
}

// Both lists are trimmed before an event goes out, so a listener asking for its place sees the
// queue already closed up. However many customers vanished at once, the queue events fire once;
// losing just an attended entry raises none.
void CashierBehavior::DropGoneCustomers() {
    auto gone = [](const engine::Ref<Customer>& c) { return c.Get() == nullptr; };
    std::erase_if(customersBeingAttended, gone);
    if (std::erase_if(customersOnQueue, gone) == 0) return;
    OnCustomerLeftQueue.Invoke();
    OnAnyCustomerLeftQueue.Invoke();
    UpdateCashierIcon();
}

// The customer is added before its point is worked out, because PositionOnQueue sums over the
// queue with the newcomer in it. The payout handler stays attached until RemoveCustomerFromQueue
// or OnDestroy.
bool CashierBehavior::EnterCustomerOnQueue(Customer* customer, engine::Vec3& point) {
    if (!customer) return false;
    DropGoneCustomers();
    customersOnQueue.emplace_back(customer);
    OnCustomerEnteredQueue.Invoke(customer);
    OnAnyCustomerEnteredQueue.Invoke();
    UpdateCashierIcon();
    customer->OnFinishedPayingCashier.Add(this, &CashierBehavior::CustomerPayout);
    point = PositionOnQueue(customersOnQueue.size() - 1);
    return true;
}

// When the customer is not queued here, point keeps its old value.
bool CashierBehavior::GetCustomersPositionOnQueue(const Customer* customer, engine::Vec3& point) {
    DropGoneCustomers();
    int index = IndexOnQueue(customer);
    if (index < 0) return false;
    point = PositionOnQueue(static_cast<size_t>(index));
    return true;
}

// Index 0 stands at the start of the spline. Further back, the PointsOnQueue of everyone up to and
// including this customer are summed, so one that takes more points pushes the rest back. With
// three customers of one point each, splineSegments 40 and a spline of 10 segments, index 2 gets
// (3 - 1) / 40 + 1 / 10 = 0.15. Without a spline, everyone gets the counter's own position.
engine::Vec3 CashierBehavior::PositionOnQueue(size_t index) const {
    auto* spline = queueSpline.Get();
    if (!spline) return Owner().GetTransform().Position();
    if (index < 1) return spline->EvaluatePosition(0.f);
    int32_t points = 0;
    for (size_t i = 0; i <= index && i < customersOnQueue.size(); ++i)
        if (auto* c = customersOnQueue[i].Get()) points += c->PointsOnQueue();
    const float segments = static_cast<float>(std::max<size_t>(spline->SegmentCount(), 1));
    const float slots = static_cast<float>(std::max(splineSegments, 1));
    // Once the queue outgrows the spline, the clamp puts the remaining customers on its end point.
    // The lower bounds of 1 above keep both divisions away from zero.
    const float t = std::clamp((static_cast<float>(points) - 1.f) / slots + 1.f / segments, 0.f, 1.f);
    return spline->EvaluatePosition(t);
}

// Detaches the payout handler, so a payment raised after this call no longer reaches the counter.
// Both lists are updated before the events, letting listeners read the new order.
void CashierBehavior::RemoveCustomerFromQueue(Customer* customer) {
    if (!customer) return;
    auto same = [customer](const engine::Ref<Customer>& c) { return c.Get() == customer; };
    const bool wasQueued = std::erase_if(customersOnQueue, same) > 0;
    std::erase_if(customersBeingAttended, same);
    customer->OnFinishedPayingCashier.Remove(this, &CashierBehavior::CustomerPayout);
    // Nobody walks up for a customer this counter never held.
    if (!wasQueued) return;
    OnCustomerLeftQueue.Invoke();
    OnAnyCustomerLeftQueue.Invoke();
    UpdateCashierIcon();
}

// Raises one of the two events on each call, even when nothing changed. With a threshold of 3, the
// third customer at an unstaffed counter raises customersAreWaitingEvent, and a counted cashier
// stepping in raises the other.
void CashierBehavior::UpdateCashierIcon() {
    const bool warn =
        cashiersHere <= 0 && NumberOfCustomersOnQueue() >= CashierParams().customersOnQueueWarningThreshold;
    auto& channel = warn ? customersAreWaitingEvent : customersBeingAttendedEvent;
    if (auto* e = channel.Get()) e->Raise(this);
}

// With ignoresPlayer the player's presence is still recorded and announced, but it does not count
// as staff, so the player alone cannot run the timer.
void CashierBehavior::CashierEntered(engine::Collider* collider) {
    if (Carried<Player::PlayerManager>(collider)) {
        SetPlayerInStation(true);
        if (ignoresPlayer) return;
    } else {
        npcCashierHere.Reset(Carried<ICashierStaff>(collider));
    }
    SetCashiersHere(cashiersHere + 1);
    UpdateCashierIcon();
}

// Mirrors CashierEntered; the ignoresPlayer test has to match there, or the staff count would
// drift.
void CashierBehavior::CashierLeft(engine::Collider* collider) {
    if (Carried<Player::PlayerManager>(collider)) {
        SetPlayerInStation(false);
        if (ignoresPlayer) return;
    } else {
        npcCashierHere.Reset();
    }
    SetCashiersHere(cashiersHere - 1);
    UpdateCashierIcon();
}

// Someone not queued at this counter is ignored. The timer is started before the list grows and
// just for the first attended customer, so a second one does not restart a running service.
// Attended comes last, when the counter already lists the customer.
void CashierBehavior::CustomerInCashier(engine::Collider* collider) {
    auto* customer = Carried<Customer>(collider);
    if (!customer || IndexOnQueue(customer) < 0) return;
    DropGoneCustomers();
    if (NumberOfCustomersBeingAttended() == 0)
        if (auto* timer = cooldownTimerBehaviour.Get()) timer->Play();
    customersBeingAttended.emplace_back(customer);
    OnCustomerBeingAttended.Invoke();
    OnAnyCustomerBeingAttended.Invoke(customer);
    customer->Attended(this);
}

// The place in the queue is kept; RemoveCustomerFromQueue is what gives it up.
void CashierBehavior::CustomerLeftCashier(engine::Collider* collider) {
    auto* customer = Carried<Customer>(collider);
    if (!customer) return;
    std::erase_if(customersBeingAttended, [customer](const engine::Ref<Customer>& c) { return c.Get() == customer; });
}

void CashierBehavior::CustomerTimerUpdate() {
    auto* timer = cooldownTimerBehaviour.Get();
    if (!timer) return;
    auto& params = CashierParams();
    // Without staff or anyone to serve, the timer is held paused at the base time, so a service
    // broken off midway starts over.
    if (cashiersHere <= 0 || NumberOfCustomersBeingAttended() == 0) {
        timer->SetTime(params.baseTimePerCustomer);
        if (timer->IsPlaying()) timer->Pause();
        return;
    }
    if (!timer->IsPlaying()) timer->Resume();
    if (timer->IsFinished()) return;
    float speed = NpcTimerMultiplier();
    // The faster of the two wins and they do not multiply: an NPC at 1.5 and a player at 2 give 2.
    if (playerInStation) speed = std::max(speed, params.speedMultiplierForPlayer);
    timer->SetSpeed(speed);
}

// Picks the earliest attended customer that still exists. The event goes out even when there is
// none, with a null customer. The time is set back afterwards for the next service.
void CashierBehavior::CashierTimeOut() {
    Customer* first = nullptr;
    for (auto& c : customersBeingAttended)
        if ((first = c.Get())) break;
    OnCustomerTimerEnded.Invoke(first);
    if (auto* timer = cooldownTimerBehaviour.Get()) timer->SetTime(CashierParams().baseTimePerCustomer);
}

// Sums amount times price in 64 bits, so a single product cannot overflow, then applies the NPC's
// multiplier. At 1.5, a cart worth 5 gives 7.5 and adds 8, while one worth 3 gives 4.5 and adds 4.
// A null cart adds nothing but still raises the events.
void CashierBehavior::CustomerPayout(Quenlo::Bank::Inventory* cart) {
    int64_t value = 0;
    if (cart)
        for (auto& slot : cart->Slots()) value += static_cast<int64_t>(slot.amount) * PriceOf(slot.resource.Get());
    // Halves go to the even integer.
    accumulatedPayout += static_cast<int32_t>(std::nearbyint(PayoutMultiplier() * static_cast<double>(value)));
    // Each payment pushes the deadline back, so customers paying in quick succession end up in one
    // payout.
    timeWhenNextPayout = engine::Time::TimeSinceStart() + CashierParams().secondsIdleBeforePayoutIsGiven;
    OnShoppingCartChanged.Invoke(cart);
    OnCashierPayoutAccumulated.Invoke(accumulatedPayout, playerInStation);
    OnAnyCashierPayoutAccumulated.Invoke(accumulatedPayout, playerInStation);
}

// Waits until no payment has come in for the idle time. A money pile takes precedence over the
// currency. The pending sum is cleared after the events, so listeners can still read it through
// AccumulatedPayout.
void CashierBehavior::PayoutAccumulationTimer() {
    if (engine::Time::TimeSinceStart() <= timeWhenNextPayout || accumulatedPayout <= 0) return;
    const int32_t amount = accumulatedPayout;
    if (UsesMoneyPile())
        inventory->Add(amount);
    else if (auto* money = currency.Get())
        money->Gain(amount);
    OnCashierPaidOut.Invoke(amount, playerInStation);
    OnAnyCashierPayout.Invoke(amount, playerInStation);
    accumulatedPayout = 0;
}

// Lists configuration and refs; running state such as the staff count and the pending payout stays
// out of the schema.
void CashierBehavior::Describe(engine::Schema<CashierBehavior>& s) {
    s.Field("onlyWorksWithPlayer", &CashierBehavior::onlyWorksWithPlayer)
        .Field("ignoresPlayer", &CashierBehavior::ignoresPlayer)
        .Field("cooldownTimerBehaviour", &CashierBehavior::cooldownTimerBehaviour)
        .Field("inventory", &CashierBehavior::inventory)
        .Field("currency", &CashierBehavior::currency)
        .Field("customersAreWaitingEvent", &CashierBehavior::customersAreWaitingEvent)
        .Field("customersBeingAttendedEvent", &CashierBehavior::customersBeingAttendedEvent)
        .Field("queueSpline", &CashierBehavior::queueSpline)
        .Field("splineSegments", &CashierBehavior::splineSegments)
        .Field("cashierTrigger", &CashierBehavior::cashierTrigger)
        .Field("cashierCustomerTrigger", &CashierBehavior::cashierCustomerTrigger);
}

}  // namespace Quenlo::Tillbrook::Cashier

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cashier::CashierBehavior, "Quenlo.Tillbrook.Cashier.CashierBehavior",
                     engine::Behaviour)
