// What a customer shows: its animation driver and props (basket, bag, cart), the coin text of what it takes
// from a shelf, its cart's total, and its reaction balloons.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Utils/RequiresParent.h"
#include "src/game/Customers/Customer.h"
#include "src/game/Customers/CustomerRoutingAndInteraction.h"
#include "src/game/IAnimatedCoinText.h"
#include "src/game/TypedAnimatorVisualBase.h"

namespace Quenlo::Tillbrook::Cashier {
class CashierBehavior;
}

namespace Quenlo::Tillbrook::Visual {

// None spawns nothing; SpawnBalloon has a template and a lifetime only for the other two.
enum class ECustomerReactions { None = 0, Satisfied = 1, Annoyed = 2 };

// Starts with the empty basket, swaps it for the full one on a find and for the bag once paid. The
// animator gets its flags and triggers from the same set of handlers.
class CustomerVisual : public TypedAnimatorVisualBase<Customers::Customer> {
public:
    engine::Ref<engine::SceneObject> emptyBasket;
    engine::Ref<engine::SceneObject> fullBasket;
    engine::Ref<engine::SceneObject> shoppingBag;
    // Optional; without it GoToShopping does nothing and the cart flag is not written.
    engine::Ref<engine::SceneObject> marketCar;

    // Called by the "Give" animation's event: the basket is handed over.
    void GiveBasket();

    static void Describe(engine::Schema<CustomerVisual>& s);

protected:
    void SetUp() override;
    void OnDestroy() override;

private:
    void CheckAnyCustomerBeingAttended(Cashier::CashierBehavior* counter);
    void OnToggledMoving(bool moving);
    void OnFoundProduct();
    void OnFinishedPayingCashier(Quenlo::Bank::Inventory* cart);
    void GoToShopping();
    // Adds the handlers when true and removes them when false; does nothing without a parent
    // customer.
    void Bind(bool add);
};

// Acts as the source for a coin text: OnPlayCoinText, invoked in CallBalloon, is the event
// CoinTextAnimated listens to on its parent.
class CustomerGotProductBalloon : public Quenlo::Utils::RequiresParent<Customers::CustomerRoutingAndInteraction>,
                                  public IAnimatedCoinText {
public:
    void CallBalloon(Quenlo::Bank::Resource* product, int32_t units);

    static void Describe(engine::Schema<CustomerGotProductBalloon>&) {}

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Expects its text component on the same object and an inventory as its parent; it shows the money
// value of the contents, not the number of units.
class CustomerCartText : public Quenlo::Utils::RequiresParent<Quenlo::Bank::Inventory> {
public:
    // The label reads prefix, total, suffix: "(", 13 and ")" give "(13)".
    std::string cartTextPrefix;
    std::string cartTextSuffix;

    static void Describe(engine::Schema<CustomerCartText>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CartChanged(int32_t oldTotal, int32_t newTotal);

    engine::Ref<engine::ui::Text> cartText;
};

class CustomerBallonVisual : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> balloonSpawnPoint;  // its transform
    engine::Ref<Customers::CustomerRoutingAndInteraction> customerRoutingAndInteraction;
    engine::Ref<engine::SceneObject> satisfiedTemplate;
    engine::Ref<engine::SceneObject> annoyedTemplate;
    // The delay handed to the runtime's Destroy at spawning, so a later change does not affect
    // balloons already out.
    float satisfiedBalloonLifetime = 1.f;
    float annoyedBalloonLifetime = 1.f;

    void SpawnBalloon(ECustomerReactions reaction);

    static void Describe(engine::Schema<CustomerBallonVisual>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Annoyed() { SpawnBalloon(ECustomerReactions::Annoyed); }
    void Satisfied() { SpawnBalloon(ECustomerReactions::Satisfied); }
};

}  // namespace Quenlo::Tillbrook::Visual
