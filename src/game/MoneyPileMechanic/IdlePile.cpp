/*
 * Feeds a generator from two upgrade attributes and shows the result. IdlePile turns the
 * per-minute rate into the generator's gain and splits the capacity over the inventory's slots,
 * once in Awake and again when the upgrade's level changes. IdlePileVisual knows nothing of the
 * attributes: it listens to the generator's inventory and reads gain, amount and maximum back from
 * there. The two components meet only in the generator they both refer to.
 */
#include "src/game/MoneyPileMechanic/IdlePile.h"

#include <algorithm>

#include "engine/core/Types.h"
#include "src/Quenlo.Utils/QenNumberExtensions.h"

namespace Quenlo::Tillbrook::MoneyPileMechanic {

void IdlePile::OnEnable() {
    auto* attribute = moneyPerMinAttribute.Get();
    if (auto* upgrade = attribute ? attribute->Upgrade() : nullptr) {
        // The upgrade itself is remembered, so OnDisable removes the handler from the object it
        // was added to, even if the attribute reference has changed since.
        subscribed_.Reset(upgrade);
        upgrade->OnUpdateLevel.Add(this, &IdlePile::LevelChanged);
    }
}

void IdlePile::OnDisable() {
    if (auto* upgrade = subscribed_.Get()) upgrade->OnUpdateLevel.Remove(this, &IdlePile::LevelChanged);
    subscribed_.Reset();
}

void IdlePile::UpdateGeneratorValues() {
    auto* gen = generator.Get();
    if (!gen) return;
    // The gain is set before the capacity checks, so a missing capacity or inventory still lets
    // the rate through.
    if (auto* rate = moneyPerMinAttribute.Get()) gen->SetGain(rate->Value() / 60);
    auto* capacity = capacityAttribute.Get();
    auto* inventory = gen->Inventory();
    if (!capacity || !inventory || inventory->Slots().empty()) return;
    // The check above keeps this from dividing by zero. Integer division drops any remainder: a
    // capacity of 100 over 4 slots gives 25 each, over 3 slots 33 each.
    const int32_t perSlot = capacity->Value() / static_cast<int32_t>(inventory->Slots().size());
    for (auto& slot : inventory->Slots()) slot.SetMaxAmount(perSlot);
}

void IdlePile::ApplyIncomeEarnedOffline(float secondsPassed) {
    auto* gen = generator.Get();
    auto* rate = moneyPerMinAttribute.Get();
    if (!gen || !rate || !gen->Inventory()) return;
    const float seconds = std::max(secondsPassed, 0.f);
    // Worked out in float and truncated only at the end: 90 a minute over 10 seconds is 1.5 x 10 =
    // 15.
    const auto income = static_cast<int32_t>(static_cast<float>(rate->Value()) / 60.f * seconds);
    if (income > 0) gen->Inventory()->Add(income);
}

void IdlePile::Describe(engine::Schema<IdlePile>& s) {
    s.Field("generator", &IdlePile::generator)
        .Field("moneyPerMinAttribute", &IdlePile::moneyPerMinAttribute)
        .Field("capacityAttribute", &IdlePile::capacityAttribute);
}

void IdlePileVisual::Awake() {
    auto* gen = generator.Get();
    if (auto* inventory = gen ? gen->Inventory() : nullptr) {
        // Kept for OnDestroy, which must unsubscribe from this same inventory.
        subscribed_.Reset(inventory);
        inventory->OnAmountChanged.Add(this, &IdlePileVisual::UpdatePileVisual);
    }
}

void IdlePileVisual::OnDestroy() {
    if (auto* inventory = subscribed_.Get()) inventory->OnAmountChanged.Remove(this, &IdlePileVisual::UpdatePileVisual);
}

std::string IdlePileVisual::Number(int32_t n) const {
    return useKiloFormatter ? QenNumberExtensions::KiloFormat(n) : std::to_string(n);
}

// The event's two amounts are ignored; everything is read afresh, so the method can also be called
// directly with any arguments.
void IdlePileVisual::UpdatePileVisual(int32_t, int32_t) {
    auto* gen = generator.Get();
    auto* inventory = gen ? gen->Inventory() : nullptr;
    if (!inventory) return;
    // Turns the gain back into a per-minute figure: a gain of 5 shows as 300.
    if (auto* t = moneyPerMinText.Get()) t->text = Number(gen->Gain() * 60) + moneySpeedSuffix;
    const int32_t amount = inventory->Amount(), max = inventory->MaxAmount();
    if (auto* t = capacityText.Get()) t->text = capacityPrefix + Number(amount) + "/" + Number(max);
    // A maximum of zero shows an empty bar instead of dividing by zero.
    if (auto* bar = capacityFillBar.Get())
        bar->SetFillAmount(max > 0 ? static_cast<float>(amount) / static_cast<float>(max) : 0.f);
}

void IdlePileVisual::Describe(engine::Schema<IdlePileVisual>& s) {
    s.Field("generator", &IdlePileVisual::generator)
        .Field("moneyPerMinText", &IdlePileVisual::moneyPerMinText)
        .Field("capacityText", &IdlePileVisual::capacityText)
        .Field("capacityFillBar", &IdlePileVisual::capacityFillBar)
        .Field("moneySpeedSuffix", &IdlePileVisual::moneySpeedSuffix)
        .Field("capacityPrefix", &IdlePileVisual::capacityPrefix)
        .Field("useKiloFormatter", &IdlePileVisual::useKiloFormatter);
}

}  // namespace Quenlo::Tillbrook::MoneyPileMechanic

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::MoneyPileMechanic::IdlePile, "Quenlo.Tillbrook.MoneyPileMechanic.IdlePile",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::MoneyPileMechanic::IdlePileVisual,
                     "Quenlo.Tillbrook.MoneyPileMechanic.IdlePileVisual", engine::Behaviour)
