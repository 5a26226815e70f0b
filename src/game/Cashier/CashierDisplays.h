// The counter's world-space displays: the popup of the cart being paid, the coin that shows a payment, and
// the service timer's fill.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Utils/RequiresComponent.h"
#include "src/Quenlo.Utils/Timers/CooldownTimerBehaviour.h"
#include "src/game/ShowHideChildren.h"
#include "src/game/TypedAnimatorVisualBase.h"

namespace Quenlo::Tillbrook::Customers {
// Declared and not included, because the popup's interface just takes a pointer to it.
class Customer;
}

namespace Quenlo::Tillbrook::Cashier {

class CashierBehavior;

// Opens or refreshes when the counter reports a cart, and hides as soon as a customer leaves the
// queue.
class CashierCartPopup : public ShowHideChildren {
public:
    // One row of the popup: itemType decides which units and price are looked up, and itemObject
    // is active while the cart holds at least one unit.
    struct CartItem {
        engine::Ref<Quenlo::Bank::Resource> itemType;
        engine::Ref<engine::SceneObject> itemObject;
        engine::Ref<engine::ui::Text> priceText;
        static void Describe(engine::Schema<CartItem>& s);
    };

    engine::Ref<CashierBehavior> parentCashier;
    std::vector<CartItem> cartItems;
    std::string priceTextPrefix;
    // Width for each cart slot that holds units; the full width is this times their number.
    float spriteSizePerItem = 1.f;
    // The sprite and the rect are independent, so either, both or neither can be set.
    engine::Ref<engine::SpriteRenderer> spriteToResize;
    engine::Ref<engine::ui::RectTransform> rectToResize;
    engine::Ref<engine::TweenPlayer> showAnimation;

    void UpdateCartPopup(Quenlo::Bank::Inventory* cart);
    // Passes on the customer's cart; a null customer is ignored.
    void UpdateCartPopup(Customers::Customer* customer);

    static void Describe(engine::Schema<CashierCartPopup>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
    void AfterShow() override;

private:
    void HideOnLeave() { Hide(); }
    engine::Ref<Quenlo::Bank::Inventory> customersInventory;
};

// Shows pending and paid sums through one label, each with its own animator trigger.
class CashierCoin : public TypedAnimatorVisualBase<CashierBehavior> {
public:
    engine::Ref<engine::ui::Text> coinText;
    std::string textPrefix;

    static void Describe(engine::Schema<CashierCoin>& s);

protected:
    void SetUp() override;
    void OnDestroy() override;

private:
    // The flag is unused and is there to match the counter's payout events.
    void PaidOut(int32_t amount, bool playerInStation);
    void Accumulated(int32_t amount, bool playerInStation);
    void ShowAmount(int32_t amount, int32_t trigger);
};

class CashierTimer : public Quenlo::Utils::RequiresComponent<engine::ui::Image> {
public:
    // Read for its times and not driven from here.
    engine::Ref<Quenlo::Utils::CooldownTimerBehaviour> cooldownTimerBehaviour;

    static void Describe(engine::Schema<CashierTimer>& s);

protected:
    void Update() override;
};

}  // namespace Quenlo::Tillbrook::Cashier
