// Things the collector takes from: a dropped amount that goes in one collection, and an inventory.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Bank/IBuyable.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Bank/TransationMethod.h"

namespace Quenlo::Bank {

// One collection takes all of it and removes its object.
class Collectable : public engine::Behaviour, public ICollectable {
public:
    engine::Ref<Resource> currency;
    engine::Ref<Quenlo::Bank::TransationMethod> transationMethod;
    int32_t amount = 5;
    bool useEffects = true;

    // Gives its whole amount, whatever was asked, so nothing of it is lost.
    int32_t Gain(int32_t amount) override;
    int32_t AmountGainIdeallyEachInteraction() const override { return amount; }
    Resource* Currency() const override { return currency.Get(); }
    Quenlo::Bank::TransationMethod* TransationMethod() const override { return transationMethod.Get(); }
    int32_t TotalValue() const override { return amount; }
    bool UseEffects() const override { return useEffects; }
    void SetAmount(int32_t value) { amount = value; }

    static void Describe(engine::Schema<Collectable>& s);
};

// Takes from an inventory whose first slot names the currency.
class InventoryCollectable : public engine::Behaviour, public ICollectable {
public:
    engine::Ref<Inventory> inventory;
    engine::Ref<Quenlo::Bank::TransationMethod> transationMethod;
    bool useEffects = false;
    int32_t amountGainIdeallyEachInteraction = 10;

    int32_t Gain(int32_t amount) override;
    int32_t AmountGainIdeallyEachInteraction() const override { return amountGainIdeallyEachInteraction; }
    // Nothing without an inventory or slot.
    Resource* Currency() const override;
    Quenlo::Bank::TransationMethod* TransationMethod() const override { return transationMethod.Get(); }
    int32_t TotalValue() const override { return inventory ? inventory->Amount() : 0; }
    bool UseEffects() const override { return useEffects; }

    static void Describe(engine::Schema<InventoryCollectable>& s);
};

}  // namespace Quenlo::Bank
