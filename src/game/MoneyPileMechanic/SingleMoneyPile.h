// A self-contained money pile that drains itself at a set pace while collectors stand at it.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "src/Quenlo.Bank/IBuyable.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/TransationEffect.h"
#include "src/Quenlo.Bank/TransationMethod.h"

namespace Quenlo::Tillbrook::MoneyPileMechanic {

// Common view of a pile for code that needs only its amount and limit.
class MoneyPileBehaviorBase : public engine::Behaviour {
public:
    engine::Event<int32_t> OnMoneyValueChanged;

    virtual int32_t MoneyValue() const = 0;
    virtual int32_t MaxAmount() const = 0;
    // Since the limit is included, a pile whose maximum is 0 counts as full and empty at once.
    bool IsPileFull() const { return MoneyValue() >= MaxAmount(); }
    bool IsPileEmpty() const { return MoneyValue() <= 0; }
};

class SingleMoneyPile : public MoneyPileBehaviorBase, public Quenlo::Bank::ICollectable {
public:
    std::string pileId;
    // Lower bound for the speed basis, so a small pile empties sooner than secondsToCollectPile.
    int32_t minMoneyValueForSpeed = 1000;
    float secondsToCollectPile = 1.f;
    engine::Ref<Quenlo::Bank::Resource> currency;
    engine::Ref<Quenlo::Bank::TransationMethod> buyMethod;
    engine::Ref<Quenlo::Bank::Effects::TransationEffect> currencyEffect;

    // These events are shared by all piles; the pointer passed along tells listeners which pile is
    // meant.
    static inline engine::Event<SingleMoneyPile*> OnCollectorNearPile;
    static inline engine::Event<SingleMoneyPile*> OnCollectorsLeftPile;
    static inline engine::Event<SingleMoneyPile*> OnPileBeingCollected;
    static inline engine::Event<SingleMoneyPile*> OnPileEmptied;

    int32_t MoneyValue() const override;
    int32_t MaxAmount() const override;
    float CollectingSpeed() const;
    bool IsBeingCollected() const { return amountOfCollectors > 0; }
    Quenlo::Bank::TransationMethod* BuyMethod() const { return buyMethod.Get(); }
    Quenlo::Bank::Effects::TransationEffect* CustomCurrencyEffect() const { return currencyEffect.Get(); }
    float MoneyPileProgress() const { return moneyPileProgress; }
    // Takes a new progress value, not a step: its whole part goes to the inventory and only the
    // fraction is stored.
    void SetMoneyPileProgress(float value);
    int32_t AmountOfCollectors() const { return amountOfCollectors; }
    void SetAmountOfCollectors(int32_t value);

    // One draw at the pile's own pace (frame time x collecting speed), whatever the collector asks for.
    int32_t Gain(int32_t requested) override;
    // One second's worth at the current pace, truncated: 1000 over 3 seconds gives 333.
    int32_t AmountGainIdeallyEachInteraction() const override { return static_cast<int32_t>(CollectingSpeed()); }
    Quenlo::Bank::Resource* Currency() const override { return currency.Get(); }
    Quenlo::Bank::TransationMethod* TransationMethod() const override { return buyMethod.Get(); }
    int32_t TotalValue() const override { return MoneyValue(); }
    bool UseEffects() const override { return true; }

    static void Describe(engine::Schema<SingleMoneyPile>& s);

protected:
    void Awake() override;
    // Starts from zero, so a fraction left from an earlier spell is not carried over.
    void OnEnable() override { moneyPileProgress = 0.f; }
    void OnDisable() override { moneyPileProgress = 0.f; }

private:
    // Set in Awake from the same object; while it is empty, amount and maximum both read as 0.
    engine::Ref<Quenlo::Bank::Inventory> inventory;
    // Fraction of a unit not yet moved, strictly between -1 and 1.
    float moneyPileProgress = 0.f;
    // Kept at zero or above by SetAmountOfCollectors.
    int32_t amountOfCollectors = 0;
    // Fixed in Awake, so the pace stays steady while the pile shrinks instead of slowing down with
    // it.
    int32_t moneyValueForSpeedCalc = 0;
    float moneyProgress = 0.f;
};

}  // namespace Quenlo::Tillbrook::MoneyPileMechanic
