/*
 * Turns a counter's state into what is seen above it. The cart popup and the coin are driven by
 * events: they subscribe to their counter while being set up, unsubscribe on destruction, and
 * redraw when a payment arrives. The timer display has no subscription and instead reads its timer
 * on each Update. Most targets, such as labels, sprites and animations, are optional and skipped
 * when unset.
 */
#include "src/game/Cashier/CashierDisplays.h"

#include "engine/core/Types.h"
#include "src/game/AnimatorVisualBase.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Products/ProductPricesComponent.h"

namespace Quenlo::Tillbrook::Cashier {

void CashierCartPopup::CartItem::Describe(engine::Schema<CartItem>& s) {
    s.Field("itemType", &CartItem::itemType)
        .Field("itemObject", &CartItem::itemObject)
        .Field("priceText", &CartItem::priceText);
}

// Without a counter there is nothing to follow, so the popup switches itself off. UpdateCartPopup
// is overloaded, and the cast picks the version that takes the cart, as the event requires.
void CashierCartPopup::Awake() {
    auto* cashier = parentCashier.Get();
    if (!cashier) {
        SetEnabled(false);
        return;
    }
    cashier->OnShoppingCartChanged.Add(
        this, static_cast<void (CashierCartPopup::*)(Quenlo::Bank::Inventory*)>(&CashierCartPopup::UpdateCartPopup));
    cashier->OnCustomerLeftQueue.Add(this, &CashierCartPopup::HideOnLeave);
}

// Needs the same cast as Awake, so that the removed handler is the one that was added.
void CashierCartPopup::OnDestroy() {
    if (auto* cashier = parentCashier.Get()) {
        cashier->OnShoppingCartChanged.Remove(this, static_cast<void (CashierCartPopup::*)(Quenlo::Bank::Inventory*)>(
                                                        &CashierCartPopup::UpdateCartPopup));
        cashier->OnCustomerLeftQueue.Remove(this, &CashierCartPopup::HideOnLeave);
    }
}

void CashierCartPopup::UpdateCartPopup(Customers::Customer* customer) {
    if (customer) UpdateCartPopup(customer->ShoppingCart());
}

// Fills the rows, sizes the background, then shows the popup. A null or empty cart returns early
// and leaves the popup as it was.
void CashierCartPopup::UpdateCartPopup(Quenlo::Bank::Inventory* cart) {
    if (!cart || cart->IsEmpty()) return;
    customersInventory.Reset(cart);
    for (auto& item : cartItems) {
        const int32_t units = cart->GetAmountOf(item.itemType.Get());
        auto* object = item.itemObject.Get();
        // A row without an object is skipped whole, its price label included.
        if (!object) continue;
        object->SetActive(units >= 1);
        if (units < 1) continue;
        // The label shows the price of all units together: 3 units at 4 give the prefix followed
        // by 12. A product without price data shows 0.
        auto* prices = item.itemType.Get() ? item.itemType->GetComponent<Products::ProductPricesComponent>() : nullptr;
        const int32_t price = prices ? prices->ProductPrice() : 0;
        if (auto* label = item.priceText.Get()) label->text = priceTextPrefix + std::to_string(price * units);
    }
    // The width follows the cart's slots that hold units, not the number of units. Slots with
    // amounts 2, 0 and 5 count as two, so a spriteSizePerItem of 1.5 gives a width of 3.
    int slotsWithUnits = 0;
    for (auto& slot : cart->Slots())
        if (slot.amount > 0) ++slotsWithUnits;
    const float width = spriteSizePerItem * static_cast<float>(slotsWithUnits);
    if (auto* rect = rectToResize.Get()) rect->SetSizeWithCurrentAnchors(engine::ui::Axis::Horizontal, width);
    // A sprite takes the width as its x scale, with y and z kept, whereas the rect above is given
    // it as a size.
    if (auto* sprite = spriteToResize.Get()) {
        auto& t = sprite->Owner().GetTransform();
        auto scale = t.LocalScale();
        t.SetLocalScale({width, scale.y, scale.z});
    }
    // Comes last, so the popup appears with its rows and width already up to date.
    Show();
}

// Rewinding first makes the animation start from its beginning, even if an earlier run was left
// partway.
void CashierCartPopup::AfterShow() {
    if (auto* tween = showAnimation.Get()) {
        tween->Rewind();
        tween->Play();
    }
}

void CashierCartPopup::Describe(engine::Schema<CashierCartPopup>& s) {
    s.Field("parentCashier", &CashierCartPopup::parentCashier)
        .Field("cartItems", &CashierCartPopup::cartItems)
        .Field("priceTextPrefix", &CashierCartPopup::priceTextPrefix)
        .Field("spriteSizePerItem", &CashierCartPopup::spriteSizePerItem)
        .Field("spriteToResize", &CashierCartPopup::spriteToResize)
        .Field("rectToResize", &CashierCartPopup::rectToResize)
        .Field("showAnimation", &CashierCartPopup::showAnimation);
}

// The base set-up runs before the parent counter is looked up. Without a parent, nothing is
// subscribed and the coin stays idle.
void CashierCoin::SetUp() {
    TypedAnimatorVisualBase::SetUp();
    if (auto* cashier = ParentComponent()) {
        cashier->OnCashierPaidOut.Add(this, &CashierCoin::PaidOut);
        cashier->OnCashierPayoutAccumulated.Add(this, &CashierCoin::Accumulated);
    }
}

void CashierCoin::OnDestroy() {
    if (auto* cashier = ParentComponent()) {
        cashier->OnCashierPaidOut.Remove(this, &CashierCoin::PaidOut);
        cashier->OnCashierPayoutAccumulated.Remove(this, &CashierCoin::Accumulated);
    }
}

// Both handlers write the amount the same way and differ in the animator trigger: ShowHash for
// money handed over, OpenHash for the pending sum.
void CashierCoin::PaidOut(int32_t amount, bool) { ShowAmount(amount, ShowHash); }
void CashierCoin::Accumulated(int32_t amount, bool) { ShowAmount(amount, OpenHash); }

// Zero or negative amounts leave the label and the animation untouched. The text is written before
// the trigger, so the animation starts with the new amount.
void CashierCoin::ShowAmount(int32_t amount, int32_t trigger) {
    if (amount <= 0) return;
    if (auto* label = coinText.Get()) label->text = textPrefix + std::to_string(amount);
    if (auto* a = Animator()) a->SetTrigger(trigger);
}

void CashierCoin::Describe(engine::Schema<CashierCoin>& s) {
    s.Field("coinText", &CashierCoin::coinText).Field("textPrefix", &CashierCoin::textPrefix);
}

// The fill grows with elapsed time: 1.5 seconds left of 6 give 1 - 1.5 / 6 = 0.75. A finished
// timer shows empty, not full, and the check on total also prevents a division by zero.
void CashierTimer::Update() {
    auto* image = RequiredComponent();
    auto* timer = cooldownTimerBehaviour.Get();
    if (!image || !timer) return;
    const float remaining = timer->RemainingTime();
    const float total = timer->MaxTime();
    image->SetFillAmount(remaining <= 0.f || total <= 0.f ? 0.f : 1.f - remaining / total);
}

void CashierTimer::Describe(engine::Schema<CashierTimer>& s) {
    s.Field("cooldownTimerBehaviour", &CashierTimer::cooldownTimerBehaviour);
}

}  // namespace Quenlo::Tillbrook::Cashier

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cashier::CashierCartPopup, "Quenlo.Tillbrook.Cashier.CashierCartPopup",
                     Quenlo::Tillbrook::ShowHideChildren)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cashier::CashierCoin, "Quenlo.Tillbrook.Cashier.CashierCoin",
                     Quenlo::Tillbrook::AnimatorVisualBase)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cashier::CashierTimer, "Quenlo.Tillbrook.Cashier.CashierTimer",
                     engine::Behaviour)
