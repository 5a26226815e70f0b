/*
 * Takes payments towards a cell's price, stores what is left and activates the cell once nothing
 * remains. Load brings back the stored rest when the marker is enabled, and Spend saves it with
 * each payment. UpdateLock separately decides whether the marker's object is shown.
 */
#include "src/Quenlo.Grid/BuyableLand.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/storage/StoredSettings.h"
#include "src/Quenlo.Bank/Buyer.h"
#include "src/Quenlo.Grid/GridBehaviour.h"
#include "src/Quenlo.Grid/GridCell.h"
#include "src/Quenlo.Grid/UnlockerCell.h"

namespace Quenlo::Grid {

void BuyableLand::Awake() {
    if (!gridCell) gridCell.Reset(GetComponentInParent<GridCell>(true));
    // Has to be copied before Load puts the stored rest into price; otherwise TotalCost would
    // return the rest instead of the full price.
    initialPrice = price;
    // The event is shared by all buyers, so this land saves whenever any of them leaves any
    // buyable.
    Quenlo::Bank::Buyer::OnExitOfBuyable.Add(this, &BuyableLand::Save);
}

void BuyableLand::OnDestroy() { Quenlo::Bank::Buyer::OnExitOfBuyable.Remove(this, &BuyableLand::Save); }

// Looks the cell up again while the reference is empty, so callers do not depend on Awake having
// run.
GridCell* BuyableLand::Cell() {
    if (!gridCell) gridCell.Reset(GetComponentInParent<GridCell>(true));
    return gridCell.Get();
}

// Lands without a cell all share one fallback key.
std::string BuyableLand::PriceSaveKey() {
    GridCell* cell = Cell();
    return "Price:" + (cell ? cell->SaveKey() : std::string(GridCell::GridSaveKey));
}

// Returns what was really taken: with 30 left, an offer of 50 takes 30. A paid-off land takes 0
// and raises no events, so it is not bought twice.
int32_t BuyableLand::Spend(int32_t amount) {
    if (price <= 0) return 0;
    const int32_t taken = std::min(price, amount);
    price -= taken;
    // Stored with every payment: the buyer debits the wallet and flushes the store right after this
    // returns, so a kill mid-payment keeps the price and the money in step.
    Save();
    if (auto* ui = UI.Get()) ui->SetPrice(price);
    OnChangePrice.Invoke(price);
    if (price > 0) return taken;
    TransformToLand();
    OnBuyLand.Invoke(this);
    return taken;
}

void BuyableLand::TransformToLand() {
    GridCell* cell = Cell();
    if (!cell) return;
    // Set first, because the update works from the cell's data.
    cell->data.active = true;
    cell->UpdateWithData(false);
}

void BuyableLand::SetUnlock() { Owner().SetActive(false); }

void BuyableLand::UpdateLock() {
    GridCell* cell = Cell();
    GridBehaviour* board = cell ? cell->GridBehaviourOf() : nullptr;
    UnlockerCell* unlocker = cell ? cell->UnlockerCellOf() : nullptr;
    const int32_t player = board ? board->PlayerLevel() : 0;
    const int32_t needed = unlocker ? unlocker->level : 0;
    // For a player at level 3, a priced land needing 3 shows beside active land; one needing 4
    // stays hidden.
    const bool shown = needed != player + 1 && price >= 1 && needed <= player && cell && cell->IsNeighborsActive();
    Owner().SetActive(shown);
}

void BuyableLand::Load() {
    auto& settings = engine::StoredSettings::Current();
    const std::string key = PriceSaveKey();
    // Without a stored entry the authored price stays.
    if (settings.HasKey(key)) price = settings.GetInt(key);
}

void BuyableLand::Save() { engine::StoredSettings::Current().SetInt(PriceSaveKey(), price); }

void BuyableLand::Save(Quenlo::Bank::Buyer*, Quenlo::Bank::IBuyable*) { Save(); }

void BuyableLand::Describe(engine::Schema<BuyableLand>& s) {
    s.Field("UI", &BuyableLand::UI)
        .Field("currency", &BuyableLand::currency)
        .Field("gridCell", &BuyableLand::gridCell)
        .Field("buyMethod", &BuyableLand::buyMethod)
        .Field("price", &BuyableLand::price);
}

}  // namespace Quenlo::Grid

ENGINE_REGISTER_TYPE(Quenlo::Grid::BuyableLand, "Quenlo.Grid.BuyableLand", engine::Behaviour)
