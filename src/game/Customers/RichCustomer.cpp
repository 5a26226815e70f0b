/*
 * Drives the rich customer's offer from arrival to outcome, using the waiting timer as the state
 * that the rest follows. Arrival starts the timer, and a nearby player then raises OnEnter, which
 * makes RichCustomerRvButton show its indicator. Pressing that button attaches this customer to
 * the ad's events, and the result sends it shopping or out. DropMoneyForRichCustomer follows the
 * routing events on its own and drops pickups between the start of shopping and the cashier or
 * exit. Subscriptions are paired throughout, with a bool choosing between adding and removing.
 */
#include "src/game/Customers/RichCustomer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EventBinding.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "engine/physics/Collider.h"
#include "src/Quenlo.Bank/Collectable.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/CustomerMovementNavmesh.h"
#include "src/game/Customers/CustomerRoutingAndInteraction.h"
#include "src/game/Extras/SpawnAnimation.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/Products/ProductPricesComponent.h"
#include "src/game/Singletons/ExpansionManager.h"
#include "src/game/UI/SpawnIndicatorInCanvas.h"

namespace Quenlo::Tillbrook::Customers {

// ---- RichCustomer ----

bool RichCustomer::IsWaiting() const {
    // No separate waiting flag exists: the customer waits exactly while this timer plays. Without
    // a timer it never counts as waiting, so the player's approach raises no events.
    auto* timer = waitingTime.Get();
    return timer && timer->IsPlaying();
}

void RichCustomer::OnEnable() {
    Subscribe(true);
    // Keeps the waiting time from running down during the walk; SetWaiting resumes it on arrival.
    if (auto* timer = waitingTime.Get()) timer->Pause();
}

void RichCustomer::OnDisable() {
    Subscribe(false);
    // The ad can outlive this customer, so a request still pending when it is disabled must be
    // detached too.
    ListenToAd(false);
}

void RichCustomer::Subscribe(bool add) {
    if (auto* timer = waitingTime.Get()) engine::Bind(add, timer->OnTimeOut, this, &RichCustomer::Decline);
    if (auto* c = customer.Get()) engine::Bind(add, c->OnGoingToCashier, this, &RichCustomer::TurnProductsToRich);
}

void RichCustomer::ListenToAd(bool listen) {
    auto* ad = rewardVideoAd.Get();
    // The second test makes repeated calls harmless: handlers are not added twice, and Success,
    // Refused and AdEnded can all detach whichever comes first.
    if (!ad || listen == listeningToAd) return;
    listeningToAd = listen;
    engine::Bind(listen, ad->OnFail, this, &RichCustomer::Refused);
    engine::Bind(listen, ad->OnSuccess, this, &RichCustomer::Success);
    engine::Bind(listen, ad->OnEnd, this, &RichCustomer::AdEnded);
}

void RichCustomer::Start() {
    auto* movement = customerMovementNavmesh.Get();
    auto* point = waitingPointing.Get();
    if (!movement || !point) return;
    // Added before the destination is set, so that an arrival reported during that call is not
    // missed.
    movement->OnReachedDestination.Add(this, &RichCustomer::ReachedToWaitingPoint);
    movement->ChangeDestination(point->GetTransform().Position());
}

void RichCustomer::ReachedToWaitingPoint() {
    // Listens for one arrival only. Left attached, every later destination reached while shopping
    // would put the customer back into waiting.
    if (auto* movement = customerMovementNavmesh.Get())
        movement->OnReachedDestination.Remove(this, &RichCustomer::ReachedToWaitingPoint);
    SetWaiting(true);
}

void RichCustomer::SetWaiting(bool waiting) {
    if (auto* timer = waitingTime.Get()) {
        if (waiting)
            timer->Resume();
        else
            timer->Pause();
    }
    // Movement follows the timer's actual state and not the argument, so a customer without a
    // timer is not frozen by SetWaiting(true).
    if (auto* movement = customerMovementNavmesh.Get()) movement->ToggleAgentMovement(!IsWaiting());
    if (!IsWaiting()) return;
    // The parent is turned, not this object, so that the whole customer takes on the waiting
    // point's facing.
    auto* body = GetTransform().Parent();
    if (auto* point = waitingPointing.Get(); point && body) body->SetRotation(point->GetTransform().Rotation());
    // Covers a player who was inside the trigger before the customer arrived. OnTriggerEnter
    // stayed silent then and will not run again until the player leaves and returns.
    if (playerIsNear) {
        OnEnter.Invoke();
        OnAnyEnter.Invoke();
    }
}

void RichCustomer::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(PlayerTag)) return;
    // Recorded even when the customer is not waiting yet, because SetWaiting reads it on arrival.
    playerIsNear = true;
    if (!IsWaiting()) return;
    OnEnter.Invoke();
    OnAnyEnter.Invoke();
}

void RichCustomer::OnTriggerExit(engine::Collider& other) {
    if (!other.Owner().CompareTag(PlayerTag)) return;
    playerIsNear = false;
    if (!IsWaiting()) return;
    OnExit.Invoke();
    OnAnyExit.Invoke();
}

void RichCustomer::Success() {
    ListenToAd(false);
    // Routing is switched to shopping first; SetWaiting(false) then pauses the timer, so it can no
    // longer time out into Decline, and lets the agent move again.
    if (auto* routing = customerRoutingAndInteraction.Get()) routing->ActiveToShopping();
    SetWaiting(false);
}

void RichCustomer::Refused() {
    ListenToAd(false);
    if (auto* routing = customerRoutingAndInteraction.Get()) routing->Leave();
    SetWaiting(false);
}

void RichCustomer::Decline() {
    // Refused is also called directly because this customer hears the ad only after a button
    // press. On a plain timeout nothing is attached, and telling the ad alone would leave the
    // customer standing.
    if (auto* ad = rewardVideoAd.Get()) ad->Refused();
    Refused();
}

void RichCustomer::TurnProductsToRich(Cashier::CashierBehavior*) {
    using Singletons::ExpansionManager;
    auto* available = ExpansionManager::ListOfAvailableExpansions();
    // With no expansion available the cart keeps its normal contents. FallbackTarget applies only
    // further down, when expansions exist but the next ones add up to no cost.
    if (!available || available->empty()) return;
    std::vector<Interactables::ExpansionBuyable*> next;
    const int32_t count = ExpansionManager::GetNextBuyableExpansions(2, next);
    // The sum is 64-bit so that two large costs cannot overflow it.
    int64_t target = 0;
    for (int32_t i = 0; i < count; ++i)
        if (auto* expansion = next[static_cast<size_t>(i)]) target += expansion->Cost();
    if (target <= 0) target = FallbackTarget;
    auto* c = customer.Get();
    auto* cart = c ? c->ShoppingCart() : nullptr;
    if (!cart || cart->Slots().empty()) return;
    // Splits the target evenly over the slots. Costs of 3000 and 5000 give 8000, and with 4 slots
    // each share is 2000. The empty-cart check above also guards this division.
    const int64_t share = target / static_cast<int64_t>(cart->Slots().size());
    for (auto& slot : cart->Slots()) {
        auto* product = slot.Resource();
        auto* prices = product ? product->GetComponent<Products::ProductPricesComponent>() : nullptr;
        const int32_t price = prices ? prices->GetCustomPrice() : 0;
        // Whole units only, rounded down: a share of 2000 at price 30 gives 66 units worth 1980,
        // so the cart may fall slightly short of the target. A price above the share gives 0, as
        // does a missing product or price, which also avoids dividing by zero.
        slot.SetAmount(price > 0 ? static_cast<int32_t>(share / price) : 0);
    }
}

void RichCustomer::Describe(engine::Schema<RichCustomer>& s) {
    s.Field("customer", &RichCustomer::customer)
        .Field("customerMovementNavmesh", &RichCustomer::customerMovementNavmesh)
        .Field("customerRoutingAndInteraction", &RichCustomer::customerRoutingAndInteraction)
        .Field("rewardVideoAd", &RichCustomer::rewardVideoAd)
        .Field("waitingTime", &RichCustomer::waitingTime)
        .Field("waitingPointing", &RichCustomer::waitingPointing);
    s.Method("Success", &RichCustomer::Success)
        .Method("Refused", &RichCustomer::Refused)
        .Method("Decline", &RichCustomer::Decline);
}

// ---- RichCustomerRvButton ----

void RichCustomerRvButton::Start() {
    indicatorSpawn.Reset(GetComponent<UI::SpawnIndicatorInCanvas>());
    auto* spawn = indicatorSpawn.Get();
    if (!spawn) return;
    if (auto* rich = ParentComponent()) {
        // The subscribed objects are remembered so that OnDestroy unbinds from the same ones, even
        // if the customer's routing field has changed since.
        subscribedCustomer.Reset(rich);
        subscribedRouting.Reset(rich->customerRoutingAndInteraction.Get());
    }
    // The button belongs to the spawned indicator, not to this object. Without one, showing and
    // hiding still work but no press is heard.
    if (auto* indicator = spawn->Indicator())
        indicatorButton.Reset(indicator->Owner().GetComponent<engine::ui::Button>());
    Subscribe(true);
}

void RichCustomerRvButton::OnDestroy() {
    Subscribe(false);
    // Show adds this handler outside Subscribe, so it needs its own removal when the object dies
    // while the button is visible.
    if (auto* placement = ad.Get()) placement->OnEnd.Remove(this, &RichCustomerRvButton::Hide);
}

void RichCustomerRvButton::Subscribe(bool add) {
    if (auto* rich = subscribedCustomer.Get()) {
        engine::Bind(add, rich->OnEnter, this, &RichCustomerRvButton::Show);
        engine::Bind(add, rich->OnExit, this, &RichCustomerRvButton::Hide);
    }
    // Hides the button when the customer walks out with the player still beside it, a case in
    // which OnExit is not raised.
    if (auto* routing = subscribedRouting.Get())
        engine::Bind(add, routing->OnLeaving, this, &RichCustomerRvButton::Hide);
    if (auto* button = indicatorButton.Get()) {
        if (add)
            button->onClick.AddListener(this, &RichCustomerRvButton::SuitcaseAdButtonPressed);
        else
            button->onClick.RemoveListener(this, &RichCustomerRvButton::SuitcaseAdButtonPressed);
    }
}

void RichCustomerRvButton::Show() {
    if (auto* spawn = indicatorSpawn.Get()) spawn->SetShouldBeVisible(true);
    // Attached only while the button is shown, so the end of the ad hides it; Hide takes the
    // handler off again.
    if (auto* placement = ad.Get()) placement->OnEnd.Add(this, &RichCustomerRvButton::Hide);
}

void RichCustomerRvButton::Hide() {
    if (auto* spawn = indicatorSpawn.Get()) spawn->SetShouldBeVisible(false);
    if (auto* placement = ad.Get()) placement->OnEnd.Remove(this, &RichCustomerRvButton::Hide);
}

void RichCustomerRvButton::SuitcaseAdButtonPressed() {
    auto* placement = ad.Get();
    if (!placement) return;
    RichCustomer* rich = ParentComponent();
    // Must come before Accept and TryCall, since an outcome raised during either call would
    // otherwise go unheard.
    if (rich) rich->ListenToAd(true);
    placement->Accept();
    // Nothing shown: the customer keeps waiting and hears no other offer's video.
    if (!placement->TryCall() && rich) rich->ListenToAd(false);
}

void RichCustomerRvButton::Describe(engine::Schema<RichCustomerRvButton>& s) {
    s.Field("ad", &RichCustomerRvButton::ad);
    s.Method("Show", &RichCustomerRvButton::Show)
        .Method("Hide", &RichCustomerRvButton::Hide)
        .Method("SuitcaseAdButtonPressed", &RichCustomerRvButton::SuitcaseAdButtonPressed);
}

// ---- DropMoneyForRichCustomer ----

void DropMoneyForRichCustomer::OnEnable() { Subscribe(true); }
void DropMoneyForRichCustomer::OnDisable() { Subscribe(false); }

void DropMoneyForRichCustomer::Subscribe(bool add) {
    if (add) {
        // References are refreshed only when adding. Removal works on the stored ones, so it
        // reaches the objects that were bound even if richCustomer now points elsewhere.
        auto* rich = richCustomer.Get();
        subscribedRouting.Reset(rich ? rich->customerRoutingAndInteraction.Get() : nullptr);
        subscribedCustomer.Reset(rich ? rich->customer.Get() : nullptr);
        subscribedTimer.Reset(cooldownTimerBehaviour.Get());
    }
    if (auto* routing = subscribedRouting.Get()) {
        engine::Bind(add, routing->OnGoShopping, this, &DropMoneyForRichCustomer::GoShopping);
        engine::Bind(add, routing->OnLeaving, this, &DropMoneyForRichCustomer::Leaving);
    }
    if (auto* c = subscribedCustomer.Get())
        engine::Bind(add, c->OnGoingToCashier, this, &DropMoneyForRichCustomer::GoToCashier);
    if (auto* timer = subscribedTimer.Get()) engine::Bind(add, timer->OnTimeOut, this, &DropMoneyForRichCustomer::Drop);
}

void DropMoneyForRichCustomer::GoShopping() {
    // The first pickup falls at once, and the timer brings the next. The delay is drawn here, by
    // default between 10 and 20, and Drop does not draw another.
    Drop();
    if (auto* timer = cooldownTimerBehaviour.Get()) timer->Play(engine::Random::Range(minTimeToDrop, maxTimeToDrop));
}

void DropMoneyForRichCustomer::GoToCashier(Cashier::CashierBehavior*) { Leaving(); }

void DropMoneyForRichCustomer::Leaving() {
    if (auto* timer = cooldownTimerBehaviour.Get()) timer->Pause();
}

int32_t DropMoneyForRichCustomer::DropValue() {
    // Must come first: with an empty list, last would be -1, an invalid upper bound for the clamp,
    // and back() would have no element to read.
    if (dropPricePerMarket.empty()) return 0;
    auto* upgrade = marketUpgrade.Get();
    const int32_t level = upgrade ? upgrade->Level() : 0;
    const auto last = static_cast<int32_t>(dropPricePerMarket.size()) - 1;
    // Warns once per component, not on every drop. With three prices, level 5 logs the warning and
    // uses index 2.
    if (level > last && !warnedPastEnd) {
        warnedPastEnd = true;
        engine::Log::Warning("{}: no drop price for market level {}; the last one ({}) is used.", Owner().Name(), level,
                             dropPricePerMarket.back());
    }
    // The clamp also sends a negative level to the first price.
    return dropPricePerMarket[static_cast<size_t>(std::clamp(level, 0, last))];
}

void DropMoneyForRichCustomer::Drop() {
    auto* pickup = collectableMoney.Get();
    if (!pickup) return;
    auto& own = GetTransform();
    auto* object = GetRuntime().Instantiate(pickup->Owner(), own.Position(), own.Rotation());
    if (!object) return;
    if (auto* animation = object->GetComponent<Extras::SpawnAnimation>()) {
        // Any direction on the ground is possible. An angle of pi / 2 gives (0, 0, 1), so at the
        // default distance the pickup lands 1.5 along z from this object, at the same height.
        const float angle = engine::Random::Range(0.f, 2.f * glm::pi<float>());
        animation->targetPosition =
            own.Position() + engine::Vec3(std::cos(angle), 0.f, std::sin(angle)) * distancePosition;
    }
    // The amount is read at each drop, so a market upgrade bought while the customer shops changes
    // the pickups that follow.
    if (auto* dropped = object->GetComponent<Quenlo::Bank::Collectable>()) dropped->SetAmount(DropValue());
}

void DropMoneyForRichCustomer::Describe(engine::Schema<DropMoneyForRichCustomer>& s) {
    s.Field("richCustomer", &DropMoneyForRichCustomer::richCustomer)
        .Field("dropPricePerMarket", &DropMoneyForRichCustomer::dropPricePerMarket)
        .Field("marketUpgrade", &DropMoneyForRichCustomer::marketUpgrade)
        .Field("collectableMoney", &DropMoneyForRichCustomer::collectableMoney)
        .Field("distancePosition", &DropMoneyForRichCustomer::distancePosition)
        .Field("minTimeToDrop", &DropMoneyForRichCustomer::minTimeToDrop)
        .Field("maxTimeToDrop", &DropMoneyForRichCustomer::maxTimeToDrop)
        .Field("cooldownTimerBehaviour", &DropMoneyForRichCustomer::cooldownTimerBehaviour);
    s.Method("Drop", &DropMoneyForRichCustomer::Drop);
}

}  // namespace Quenlo::Tillbrook::Customers

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Customers::RichCustomer, "Quenlo.Tillbrook.Customers.RichCustomer",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Customers::RichCustomerRvButton,
                     "Quenlo.Tillbrook.Customers.RichCustomerRvButton", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Customers::DropMoneyForRichCustomer,
                     "Quenlo.Tillbrook.Customers.DropMoneyForRichCustomer", engine::Behaviour)
