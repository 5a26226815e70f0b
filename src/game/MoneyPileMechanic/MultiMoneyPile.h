// Spreads what a counter pays into its intake over several money piles, and picks the pile to use.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "src/Quenlo.Bank/Inventory.h"
#include "src/Quenlo.Bank/Resource.h"

namespace Quenlo::Tillbrook::MoneyPileMechanic {

class MultiMoneyPile : public engine::Behaviour {
public:
    enum class MoneyPileUseOrder { InOrder = 0, LowestValueFirst = 1 };

    engine::Ref<Quenlo::Bank::Inventory> inventory;
    std::vector<engine::Ref<Quenlo::Bank::Inventory>> moneyPiles;
    MoneyPileUseOrder pileUseOrder = MoneyPileUseOrder::InOrder;

    bool ArePilesFull() const;
    bool ArePilesEmpty() const;
    Quenlo::Bank::Inventory* Inventory() const;
    // The first pile takes what fits, the rest passes on in list order; what fits nowhere is dropped.
    void AddToPile(Quenlo::Bank::Resource* resource, int32_t amount);

    static void Describe(engine::Schema<MultiMoneyPile>& s);

protected:
    void Awake() override;
    void OnDestroy() override;
};

engine::EnumNames<MultiMoneyPile::MoneyPileUseOrder> DescribeEnum(MultiMoneyPile::MoneyPileUseOrder);

}  // namespace Quenlo::Tillbrook::MoneyPileMechanic
