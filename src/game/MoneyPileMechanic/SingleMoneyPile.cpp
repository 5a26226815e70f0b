/*
 * Pays out a pile's money in steps sized by frame time. Gain works out the step and passes it as a
 * negative change to SetMoneyPileProgress, which moves whole units in or out of the inventory and
 * reports the new total. The pace is settled once in Awake, and the collector count only raises
 * events; it does not alter the pace.
 */
#include "src/game/MoneyPileMechanic/SingleMoneyPile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace Quenlo::Tillbrook::MoneyPileMechanic {

void SingleMoneyPile::Awake() {
    inventory.Reset(GetComponent<Quenlo::Bank::Inventory>());
    moneyPileProgress = 0.f;
    // Needs the inventory found above. With 200 in the pile, a minimum of 1000 and 2 seconds to
    // collect, the speed is 1000 / 2 = 500 a second.
    moneyValueForSpeedCalc = std::max(minMoneyValueForSpeed, MoneyValue());
}

int32_t SingleMoneyPile::MoneyValue() const { return inventory ? inventory->Amount() : 0; }
int32_t SingleMoneyPile::MaxAmount() const { return inventory ? inventory->MaxAmount() : 0; }

float SingleMoneyPile::CollectingSpeed() const {
    // Without a positive duration, the whole basis is taken as the amount per second.
    return secondsToCollectPile > 0.f ? static_cast<float>(moneyValueForSpeedCalc) / secondsToCollectPile
                                      : static_cast<float>(moneyValueForSpeedCalc);
}

int32_t SingleMoneyPile::Gain(int32_t) {
    const float draw = engine::Time::DeltaTime() * CollectingSpeed();
    // Never more than the pile holds: a draw of 16.7 takes 16, or 10 if only 10 are left.
    const int32_t n = std::clamp(static_cast<int32_t>(draw), 0, MoneyValue());
    SetMoneyPileProgress(moneyPileProgress - static_cast<float>(n));
    moneyProgress = draw - std::trunc(draw);
    return n;
}

void SingleMoneyPile::SetMoneyPileProgress(float value) {
    if (value <= 0.f && MoneyValue() > 0) OnPileEmptied.Invoke(this);
    // Truncation is toward zero, so the kept fraction has the sign of the value: 2.5 adds 2 and
    // keeps 0.5, -3.25 removes 3 and keeps -0.25.
    const float whole = std::trunc(value);
    moneyPileProgress = value - whole;
    auto* inv = inventory.Get();
    if (!inv || whole == 0.f) return;
    if (whole > 0.f)
        inv->Add(static_cast<int32_t>(whole));
    else
        inv->Remove(static_cast<int32_t>(-whole));
    // Sent after the inventory has changed, so listeners receive the new total.
    OnMoneyValueChanged.Invoke(MoneyValue());
}

void SingleMoneyPile::SetAmountOfCollectors(int32_t value) {
    amountOfCollectors = std::max(value, 0);
    if (amountOfCollectors <= 0) {
        OnCollectorsLeftPile.Invoke(this);
        return;
    }
    if (MoneyValue() > 0) OnPileBeingCollected.Invoke(this);
    OnCollectorNearPile.Invoke(this);
}

// The inventory is not listed because Awake takes it from the same object.
void SingleMoneyPile::Describe(engine::Schema<SingleMoneyPile>& s) {
    s.Field("pileId", &SingleMoneyPile::pileId)
        .Field("minMoneyValueForSpeed", &SingleMoneyPile::minMoneyValueForSpeed)
        .Field("secondsToCollectPile", &SingleMoneyPile::secondsToCollectPile)
        .Field("currency", &SingleMoneyPile::currency)
        .Field("buyMethod", &SingleMoneyPile::buyMethod)
        .Field("currencyEffect", &SingleMoneyPile::currencyEffect);
}

}  // namespace Quenlo::Tillbrook::MoneyPileMechanic

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::MoneyPileMechanic::MoneyPileBehaviorBase,
                     "Quenlo.Tillbrook.MoneyPileMechanic.MoneyPileBehaviorBase", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::MoneyPileMechanic::SingleMoneyPile,
                     "Quenlo.Tillbrook.MoneyPileMechanic.SingleMoneyPile",
                     Quenlo::Tillbrook::MoneyPileMechanic::MoneyPileBehaviorBase)
