/*
 * Keeps one land cell's state and tells others what it currently offers. Awake gathers the parts
 * and places the cell, OnEnable reads the stored flag, and Start announces the result through
 * UpdateWithData, the same path a purchase next door takes later. That method switches the
 * unlockables, then raises either the active events or one of three requests. SetActive only
 * changes the flag, so UpdateWithData must follow it before anything is announced or saved.
 */
#include "src/Quenlo.Grid/GridCell.h"

#include "engine/core/SceneObject.h"
#include "engine/services/NumberText.h"
#include "engine/storage/StoredSettings.h"
#include "src/Quenlo.Grid/BuyableLand.h"
#include "src/Quenlo.Grid/CellTransform.h"
#include "src/Quenlo.Grid/GridBehaviour.h"
#include "src/Quenlo.Grid/UnlockerCell.h"

namespace Quenlo::Grid {

using Quenlo::Upgrades::IUnlockable;

void GridCell::Awake() {
    for (auto* unlockable : Owner().GetComponentsInChildren<IUnlockable>(true))
        if (auto* component = dynamic_cast<engine::Component*>(unlockable)) unlockables.emplace_back(component);
    if (!cellTransform) cellTransform.Reset(GetComponent<CellTransform>());
    // The key holds the world position, so the cell must stand on its grid place first.
    if (auto* t = cellTransform.Get()) t->UpdatePosition();
    BuyableLand::OnBuyLand.Add(this, &GridCell::BuyLand);
}

void GridCell::OnDestroy() { BuyableLand::OnBuyLand.Remove(this, &GridCell::BuyLand); }

BuyableLand* GridCell::Buyable() {
    if (!buyableLand) buyableLand.Reset(Owner().GetComponentInChildren<BuyableLand>(true));
    return buyableLand.Get();
}

UnlockerCell* GridCell::UnlockerCellOf() {
    if (!unlockerCell) unlockerCell.Reset(GetComponent<UnlockerCell>());
    return unlockerCell.Get();
}

GridBehaviour* GridCell::GridBehaviourOf() {
    if (!gridBehaviour) gridBehaviour.Reset(GetComponentInParent<GridBehaviour>(true));
    return gridBehaviour.Get();
}

std::string GridCell::SaveKey() {
    const engine::Vec3 p = GetTransform().Position();
    auto text = [](float v) { return engine::NumberText::Format(v, "F1", engine::Culture::Invariant()); };
    GridBehaviour* board = GridBehaviourOf();
    // Board 2 at (1.5, 0, 3) gives "Quenlo.Grid.SaveID:2POSITION:(1.5, 0.0, 3.0)". The invariant
    // culture keeps the decimal sign the same in every language; moving the cell or changing the
    // id leaves its old record behind.
    return std::string(GridSaveKey) + "ID:" + std::to_string(board ? board->ID() : 0) + "POSITION:(" + text(p.x) +
           ", " + text(p.y) + ", " + text(p.z) + ")";
}

bool GridCell::IsNeighborsActive() {
    GridBehaviour* board = GridBehaviourOf();
    CellTransform* mine = cellTransform.Get();
    if (!board || !mine) return false;
    // IsNeighbor also accepts the cell itself, so the answer speaks of the surroundings only while
    // this cell is locked.
    for (auto& ref : board->Cells())
        if (auto* cell = ref.Get();
            cell && cell->Active() && cell->cellTransform && mine->IsNeighbor(*cell->cellTransform))
            return true;
    return false;
}

int32_t GridCell::LandPrice() {
    BuyableLand* land = Buyable();
    return land ? land->Price() : 0;
}

void GridCell::UpdateWithData(bool isLoadedState) {
    GridBehaviour* board = GridBehaviourOf();
    OnUpdateData.Invoke(isLoadedState);
    ChangeUnlockables(data.active, isLoadedState);
    if (data.active) {
        CallActiveEvents(isLoadedState);
        return;
    }
    const int32_t player = board ? board->PlayerLevel() : 0;
    UnlockerCell* unlocker = UnlockerCellOf();
    const int32_t needed = unlocker ? unlocker->level : 0;
    const bool neighbour = IsNeighborsActive();
    // With the player at level 2 and an active neighbour, a cell needing 3 asks for the level, one
    // needing 2 with a price of 50 asks to be bought, and one needing 5 gets neither. Without an
    // active neighbour it is the last case whatever the level or price.
    if (needed == player + 1 && neighbour)
        OnLevelRequest.Invoke(isLoadedState);
    else if (neighbour && LandPrice() >= 1 && needed <= player)
        OnBuyRequest.Invoke(isLoadedState);
    else
        OnDeactiveWithoutLevelOrBuy.Invoke(isLoadedState);
}

void GridCell::ChangeUnlockables(bool unlock, bool loadState) {
    // A copy: a presenter may change what the cell holds.
    auto list = unlockables;
    for (auto& ref : list) {
        auto* unlockable = dynamic_cast<IUnlockable*>(ref.Get());
        if (!unlockable) continue;
        // Restoring uses the Set pair and a change in play the plain pair, so a presenter can tell
        // them apart.
        if (unlock)
            loadState ? unlockable->SetUnlock() : unlockable->Unlock();
        else
            loadState ? unlockable->SetLock() : unlockable->Lock();
    }
}

void GridCell::CallActiveEvents(bool isLoadedState) {
    OnActive.Invoke(isLoadedState);
    const int32_t x = cellTransform ? cellTransform->X() : 0;
    const int32_t z = cellTransform ? cellTransform->Z() : 0;
    OnActiveOnPositionEvent.Invoke(x, z, isLoadedState);
    GridBehaviour::OnActiveCell.Invoke(GridBehaviourOf(), x, z, isLoadedState);
    if (auto* t = cellTransform.Get()) t->OnActiveEvent.Invoke();
    // Saving after a restore as well puts cells that are active by authoring into the store.
    Save();
}

void GridCell::BuyLand(BuyableLand* other) {
    // The event is shared, so every listening cell hears each purchase, and only a locked, priced
    // one beside the bought cell refreshes. Leaving early when active keeps the active events from
    // being raised again.
    if (!other || LandPrice() <= 0 || data.active) return;
    GridCell* bought = other->gridCell.Get();
    if (!bought || !bought->cellTransform || !cellTransform || !cellTransform->IsNeighbor(*bought->cellTransform))
        return;
    UpdateWithData(false);
}

void GridCell::Load() {
    auto& settings = engine::StoredSettings::Current();
    const std::string key = ActiveSaveKey();
    // Without a stored key the authored flag stands; a stored value other than 1 means locked.
    if (settings.HasKey(key)) data.active = settings.GetInt(key) == 1;
}

void GridCell::Save() { engine::StoredSettings::Current().SetInt(ActiveSaveKey(), data.active ? 1 : 0); }

void GridCell::Describe(engine::Schema<GridCell>& s) {
    s.Field("data", &GridCell::data)
        .Field("cellTransform", &GridCell::cellTransform)
        .Field("buyableLand", &GridCell::buyableLand)
        .Field("gridBehaviour", &GridCell::gridBehaviour)
        .Field("unlockerCell", &GridCell::unlockerCell);
}

}  // namespace Quenlo::Grid

ENGINE_REGISTER_TYPE(Quenlo::Grid::GridCell, "Quenlo.Grid.GridCell", engine::Behaviour)
