/*
 * Passes what arrives at an intake inventory on to a list of piles, and answers for those piles as
 * a group. Incoming money is spread in list order whatever pileUseOrder says; that setting affects
 * only which pile Inventory() returns.
 */
#include "src/game/MoneyPileMechanic/MultiMoneyPile.h"
#include "engine/core/Types.h"

#include <algorithm>

namespace Quenlo::Tillbrook::MoneyPileMechanic {

engine::EnumNames<MultiMoneyPile::MoneyPileUseOrder> DescribeEnum(MultiMoneyPile::MoneyPileUseOrder) {
    using O = MultiMoneyPile::MoneyPileUseOrder;
    return {{O::InOrder, "InOrder"}, {O::LowestValueFirst, "LowestValueFirst"}};
}

namespace {
template <class Pred>
bool AllPiles(const std::vector<engine::Ref<Quenlo::Bank::Inventory>>& piles, Pred pred) {
    // std::all_of is true for an empty range, so without this a pile group with no piles would
    // count as both full and empty.
    if (piles.empty()) return false;
    // A reference that no longer resolves fails the test, making the group neither full nor empty.
    return std::all_of(piles.begin(), piles.end(),
                       [&](const engine::Ref<Quenlo::Bank::Inventory>& p) { return p.Get() && pred(*p); });
}
}  // namespace

bool MultiMoneyPile::ArePilesFull() const {
    return AllPiles(moneyPiles, [](const Quenlo::Bank::Inventory& p) { return p.IsFull(); });
}

bool MultiMoneyPile::ArePilesEmpty() const {
    return AllPiles(moneyPiles, [](const Quenlo::Bank::Inventory& p) { return p.IsEmpty(); });
}

Quenlo::Bank::Inventory* MultiMoneyPile::Inventory() const {
    if (moneyPiles.empty()) return nullptr;
    // A lone pile is returned whatever the order setting, even when full.
    if (moneyPiles.size() == 1) return moneyPiles.front().Get();
    Quenlo::Bank::Inventory* chosen = nullptr;
    if (pileUseOrder == MoneyPileUseOrder::LowestValueFirst) {
        // The strict comparison lets the earlier pile win a tie: amounts 30, 10, 10 give the
        // second pile.
        for (auto& p : moneyPiles)
            if (p.Get() && (!chosen || p->Amount() < chosen->Amount())) chosen = p.Get();
        return chosen;
    }
    for (auto& p : moneyPiles)
        if (p.Get() && !p->IsFull()) return p.Get();
    // Reached when no pile has room; the last one then stands in, and may itself be null.
    return moneyPiles.back().Get();
}

void MultiMoneyPile::AddToPile(Quenlo::Bank::Resource* resource, int32_t amount) {
    int32_t left = amount;
    for (auto& p : moneyPiles) {
        if (left <= 0) break;
        // Add's result becomes the amount still to place: when 50 meets a pile with room for 30,
        // 20 goes on to the next.
        if (auto* pile = p.Get()) left = resource ? pile->Add(resource, left) : pile->Add(left);
    }
}

void MultiMoneyPile::Awake() {
    if (auto* intake = inventory.Get()) intake->OnAdd.Add(this, &MultiMoneyPile::AddToPile);
}

void MultiMoneyPile::OnDestroy() {
    if (auto* intake = inventory.Get()) intake->OnAdd.Remove(this, &MultiMoneyPile::AddToPile);
}

void MultiMoneyPile::Describe(engine::Schema<MultiMoneyPile>& s) {
    s.Field("inventory", &MultiMoneyPile::inventory)
        .Field("moneyPiles", &MultiMoneyPile::moneyPiles)
        .Field("pileUseOrder", &MultiMoneyPile::pileUseOrder);
}

}  // namespace Quenlo::Tillbrook::MoneyPileMechanic

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::MoneyPileMechanic::MultiMoneyPile,
                     "Quenlo.Tillbrook.MoneyPileMechanic.MultiMoneyPile", engine::Behaviour)
