/*
 * Supplies the currency test and the pause countdown that derived transactors share.
 */
#include "src/Quenlo.Bank/TriggerTransactor.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Types.h"

namespace Quenlo::Bank {

bool TriggerTransactor::Moves(const Resource* currency) const {
    return std::find(currencies.begin(), currencies.end(), currency) != currencies.end();
}

bool TriggerTransactor::CoolingDown() {
    if (currentTime <= 0.f) return false;
    // The call that uses up the pause still returns true, so the tick waits for the next call:
    // 0.03 left at 0.02 a frame answers true twice, then false.
    currentTime -= engine::Time::DeltaTime();
    return true;
}

void TriggerTransactor::Describe(engine::Schema<TriggerTransactor>& s) {
    s.Field("currencies", &TriggerTransactor::currencies)
        .Field("useInventory", &TriggerTransactor::useInventory)
        .Field("inventory", &TriggerTransactor::inventory)
        .Field("useParticles", &TriggerTransactor::useParticles)
        .Field("method", &TriggerTransactor::method)
        .Field("currentTime", &TriggerTransactor::currentTime);
}

}  // namespace Quenlo::Bank

ENGINE_REGISTER_TYPE(Quenlo::Bank::TriggerTransactor, "Quenlo.Bank.TriggerTransactor", engine::Behaviour)
