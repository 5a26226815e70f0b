/*
 * Supplies the collector with value from two kinds of source. A Collectable hands over its whole
 * amount once and destroys its object, while an InventoryCollectable can be drawn on repeatedly
 * and takes its currency from the first slot of its inventory.
 */
#include "src/Quenlo.Bank/Collectable.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace Quenlo::Bank {

int32_t Collectable::Gain(int32_t) {
    // Copied before the field is cleared, so a request for 2 from an amount of 5 returns 5, and a
    // later call returns 0.
    const int32_t all = amount;
    amount = 0;
    GetRuntime().Destroy(&Owner());
    return all;
}

void Collectable::Describe(engine::Schema<Collectable>& s) {
    s.Field("currency", &Collectable::currency)
        .Field("transationMethod", &Collectable::transationMethod)
        .Field("amount", &Collectable::amount)
        .Field("useEffects", &Collectable::useEffects);
}

int32_t InventoryCollectable::Gain(int32_t amount) {
    if (!inventory) return 0;
    // Remove's result counts as the part not removed: 10 asked and 3 returned reports 7.
    return amount - inventory->Remove(amount);
}

Resource* InventoryCollectable::Currency() const {
    auto* stock = inventory.Get();
    if (!stock || stock->Slots().empty()) return nullptr;
    return stock->Slots()[0].resource.Get();
}

void InventoryCollectable::Describe(engine::Schema<InventoryCollectable>& s) {
    s.Field("inventory", &InventoryCollectable::inventory)
        .Field("transationMethod", &InventoryCollectable::transationMethod)
        .Field("useEffects", &InventoryCollectable::useEffects)
        .Field("amountGainIdeallyEachInteraction", &InventoryCollectable::amountGainIdeallyEachInteraction);
}

}  // namespace Quenlo::Bank

ENGINE_REGISTER_TYPE(Quenlo::Bank::Collectable, "Quenlo.Bank.Collectable", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Bank::InventoryCollectable, "Quenlo.Bank.InventoryCollectable", engine::Behaviour)
