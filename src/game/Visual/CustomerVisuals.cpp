/*
 * Turns a customer's events into animation, props, price texts and reaction balloons.
 * CustomerVisual switches the basket, bag and cart props and the animator flags as the customer
 * shops, is attended and pays. CustomerGotProductBalloon converts acquired units into money and
 * passes it on through OnPlayCoinText, while CustomerCartText totals the whole cart; both price
 * products through PriceOf. CustomerBallonVisual spawns a timed balloon on a find or a stun. Each
 * class removes the handlers it added, on destruction or, for the balloons, on disabling.
 */
#include "src/game/Visual/CustomerVisuals.h"

#include "engine/core/Runtime.h"
#include "engine/core/Types.h"
#include "src/game/Customers/CustomerMovementNavmesh.h"
#include "src/game/Products/ProductPricesComponent.h"

namespace Quenlo::Tillbrook::Visual {

using Customers::CustomerRoutingAndInteraction;
using Products::ProductPricesComponent;

namespace {
// Props are optional: an unassigned reference is skipped, so callers need not test it first.
void Show(engine::Ref<engine::SceneObject>& prop, bool shown) {
    if (auto* o = prop.Get()) o->SetActive(shown);
}

// A product's sale price; 0 for a product without price data.
int32_t PriceOf(Quenlo::Bank::Resource* product) {
    auto* prices = product ? product->GetComponent<ProductPricesComponent>() : nullptr;
    return prices ? prices->ProductPrice() : 0;
}
}  // namespace

void CustomerVisual::SetUp() {
    TypedAnimatorVisualBase::SetUp();
    Show(emptyBasket, true);
    Show(fullBasket, false);
    Show(shoppingBag, false);
    // The cart's animator flag is touched only for customers that have a cart; GoToShopping tests
    // the same thing.
    if (marketCar) {
        Show(marketCar, false);
        if (auto* a = Animator()) a->SetBool(CarHash, false);
    }
    Bind(true);
}

void CustomerVisual::OnDestroy() { Bind(false); }

// One routine both adds and removes, so the two lists of handlers cannot drift apart. The lambda
// takes its event and handler as auto because the events carry different arguments.
void CustomerVisual::Bind(bool add) {
    auto* customer = parentComponent.Get();
    if (!customer) return;
    auto toggle = [this, add](auto& event, auto handler) {
        if (add)
            event.Add(this, handler);
        else
            event.Remove(this, handler);
    };
    toggle(customer->OnAttend, &CustomerVisual::CheckAnyCustomerBeingAttended);
    if (auto* movement = customer->CustomerMovementNavmesh())
        toggle(movement->OnToggledMoving, &CustomerVisual::OnToggledMoving);
    // The paid event belongs to the customer, yet it is bound only when the routing part exists.
    if (auto* routing = customer->CustomerRoutingAndInteraction()) {
        toggle(routing->OnFoundProduct, &CustomerVisual::OnFoundProduct);
        toggle(customer->OnFinishedPayingCashier, &CustomerVisual::OnFinishedPayingCashier);
        toggle(routing->OnGoShopping, &CustomerVisual::GoToShopping);
    }
}

// Only starts the giving animation; the basket stays visible until that animation's event calls
// GiveBasket or payment finishes.
void CustomerVisual::CheckAnyCustomerBeingAttended(Cashier::CashierBehavior*) {
    if (auto* a = Animator()) a->SetTrigger(GiveHash);
}

void CustomerVisual::OnToggledMoving(bool moving) {
    if (auto* a = Animator()) a->SetBool(WalkHash, moving);
}

// Setting all three props makes the result independent of what was shown before, so a second find
// in a row changes nothing.
void CustomerVisual::OnFoundProduct() {
    Show(emptyBasket, false);
    Show(fullBasket, true);
    Show(shoppingBag, false);
}

void CustomerVisual::OnFinishedPayingCashier(Quenlo::Bank::Inventory*) {
    Show(emptyBasket, false);
    Show(fullBasket, false);
    Show(shoppingBag, true);
    if (auto* a = Animator()) a->SetBool(CarryHash, true);
}

void CustomerVisual::GoToShopping() {
    if (!marketCar) return;
    Show(marketCar, true);
    if (auto* a = Animator()) a->SetBool(CarHash, true);
}

// Leaves the shopping bag as it is, unlike the two handlers above that set all three props, and
// drops the carry flag that OnFinishedPayingCashier sets.
void CustomerVisual::GiveBasket() {
    Show(emptyBasket, false);
    Show(fullBasket, false);
    if (auto* a = Animator()) a->SetBool(CarryHash, false);
}

void CustomerVisual::Describe(engine::Schema<CustomerVisual>& s) {
    s.Field("emptyBasket", &CustomerVisual::emptyBasket)
        .Field("fullBasket", &CustomerVisual::fullBasket)
        .Field("shoppingBag", &CustomerVisual::shoppingBag)
        .Field("marketCar", &CustomerVisual::marketCar)
        .Method("GiveBasket", &CustomerVisual::GiveBasket);
}

void CustomerGotProductBalloon::Awake() {
    if (auto* routing = ParentComponent())
        routing->OnProductsAcquired.Add(this, &CustomerGotProductBalloon::CallBalloon);
}

void CustomerGotProductBalloon::OnDestroy() {
    if (auto* routing = parentComponent.Get())
        routing->OnProductsAcquired.Remove(this, &CustomerGotProductBalloon::CallBalloon);
}

void CustomerGotProductBalloon::CallBalloon(Quenlo::Bank::Resource* product, int32_t units) {
    // Three units at a price of 4 announce 12; a product without price data still announces, with
    // 0.
    OnPlayCoinText.Invoke(units * PriceOf(product));
}

void CustomerCartText::Awake() {
    cartText.Reset(GetComponent<engine::ui::Text>());
    if (auto* label = cartText.Get()) {
        // Hidden and emptied until the cart first changes, so no authored text shows before there
        // is a total.
        label->SetEnabled(false);
        label->text.clear();
    }
    if (auto* cart = ParentComponent()) cart->OnAmountChanged.Add(this, &CustomerCartText::CartChanged);
}

void CustomerCartText::OnDestroy() {
    if (auto* cart = parentComponent.Get()) cart->OnAmountChanged.Remove(this, &CustomerCartText::CartChanged);
}

void CustomerCartText::CartChanged(int32_t, int32_t) {
    auto* cart = parentComponent.Get();
    auto* label = cartText.Get();
    if (!cart || !label) return;
    // The event's arguments are ignored and the value is summed afresh: 2 units at 5 and 1 at 3
    // give 13. An emptied cart gives 0, which is still displayed.
    int32_t total = 0;
    for (auto& slot : cart->Slots()) total += slot.amount * PriceOf(slot.resource.Get());
    label->text = cartTextPrefix + std::to_string(total) + cartTextSuffix;
    label->SetEnabled(true);
}

void CustomerCartText::Describe(engine::Schema<CustomerCartText>& s) {
    s.Field("cartTextPrefix", &CustomerCartText::cartTextPrefix)
        .Field("cartTextSuffix", &CustomerCartText::cartTextSuffix);
}

void CustomerBallonVisual::OnEnable() {
    // Bound on enabling rather than once per lifetime, so a disabled component spawns no balloons.
    if (auto* routing = customerRoutingAndInteraction.Get()) {
        routing->OnCustomerStunned.Add(this, &CustomerBallonVisual::Annoyed);
        routing->OnFoundProduct.Add(this, &CustomerBallonVisual::Satisfied);
    }
}

void CustomerBallonVisual::OnDisable() {
    if (auto* routing = customerRoutingAndInteraction.Get()) {
        routing->OnCustomerStunned.Remove(this, &CustomerBallonVisual::Annoyed);
        routing->OnFoundProduct.Remove(this, &CustomerBallonVisual::Satisfied);
    }
}

void CustomerBallonVisual::SpawnBalloon(ECustomerReactions reaction) {
    // None, or a template that is not assigned, leaves this null and the call ends below with
    // nothing spawned.
    engine::SceneObject* templ = nullptr;
    float lifetime = 0.f;
    if (reaction == ECustomerReactions::Satisfied) {
        templ = satisfiedTemplate.Get();
        lifetime = satisfiedBalloonLifetime;
    } else if (reaction == ECustomerReactions::Annoyed) {
        templ = annoyedTemplate.Get();
        lifetime = annoyedBalloonLifetime;
    }
    auto* rt = engine::Runtime::CurrentOrNull();
    if (!templ || !rt) return;
    // With a spawn point the balloon is placed there and parented to it; without one it appears at
    // this object's own position and gets no parent.
    auto* spawnPoint = balloonSpawnPoint ? &balloonSpawnPoint->GetTransform() : nullptr;
    auto& anchor = spawnPoint ? *spawnPoint : GetTransform();
    auto* balloon = rt->Instantiate(*templ, anchor.Position(), anchor.Rotation(), spawnPoint);
    if (balloon) rt->Destroy(balloon, lifetime);
}

void CustomerBallonVisual::Describe(engine::Schema<CustomerBallonVisual>& s) {
    s.Field("balloonSpawnPoint", &CustomerBallonVisual::balloonSpawnPoint)
        .Field("customerRoutingAndInteraction", &CustomerBallonVisual::customerRoutingAndInteraction)
        .Field("satisfiedTemplate", &CustomerBallonVisual::satisfiedTemplate)
        .Field("annoyedTemplate", &CustomerBallonVisual::annoyedTemplate)
        .Field("satisfiedBalloonLifetime", &CustomerBallonVisual::satisfiedBalloonLifetime)
        .Field("annoyedBalloonLifetime", &CustomerBallonVisual::annoyedBalloonLifetime);
}

}  // namespace Quenlo::Tillbrook::Visual

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::CustomerVisual, "Quenlo.Tillbrook.Visual.CustomerVisual",
                     Quenlo::Tillbrook::AnimatorVisualBase)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::CustomerGotProductBalloon,
                     "Quenlo.Tillbrook.Visual.CustomerGotProductBalloon", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::CustomerCartText, "Quenlo.Tillbrook.Visual.CustomerCartText",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::CustomerBallonVisual, "Quenlo.Tillbrook.Visual.CustomerBallonVisual",
                     engine::Behaviour)
