// A pickup worth a fixed amount of one resource; one collection takes all of it and removes the pickup.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"

namespace Quenlo::Bank {

class Collectable : public engine::Behaviour {
public:
    engine::Ref<Resource> currency;
    int32_t amount = 5;
    bool useEffects = true;

    Resource* Currency() const { return currency.Get(); }
    int32_t TotalValue() const { return amount; }
    int32_t AmountGainIdeallyEachInteraction() const { return amount; }
    void SetAmount(int32_t value) { amount = value; }
    // Credits what was asked, empties the pickup and removes it.
    int32_t Gain(int32_t requested);

    static void Describe(engine::Schema<Collectable>& s);
};

}  // namespace Quenlo::Bank
