/*
 * Answers which product's sector a world position lies in, and whether that sector is open. A
 * position is turned into a cell, the grid's child objects are searched for one standing in that
 * cell, and its MarketCell names the product. Between Awake and OnDestroy the grid also listens to
 * every expansion and passes those of sectors on as OnSectorUnlock.
 */
#include "src/game/Grids/MarketGrid.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "src/game/Grids/MarketCell.h"
#include "src/game/Sectors/AutomaticSectorSelection.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"

namespace Quenlo::Tillbrook::Grids {

using Interactables::ExpansionBuyable;
using Sectors::BuyableSectorBehavior;

namespace {
// The stock areas and the sectors sit below the grid and ask it through ISectorGrid.
Interactables::ISectorGrid* CurrentGrid() { return MarketGrid::Instance(); }
// The comma expression makes the call while static objects are initialised and yields true for the
// constant. CurrentGrid is handed over as a function, so the instance is looked up at the time of
// asking.
[[maybe_unused]] const bool queriesSet =
    (Interactables::ISectorGrid::SetQueries(&CurrentGrid, &MarketGrid::IsSectorUnlock), true);
}  // namespace

void MarketGrid::Awake() { ExpansionBuyable::OnAnyExpansion.Add(this, &MarketGrid::HandleExpansion); }

void MarketGrid::OnDestroy() { ExpansionBuyable::OnAnyExpansion.Remove(this, &MarketGrid::HandleExpansion); }

void MarketGrid::HandleExpansion(ExpansionBuyable* expansion) {
    // Expansions that are not sectors fail the cast and are ignored.
    if (auto* sector = dynamic_cast<BuyableSectorBehavior*>(expansion)) UnlockSector(sector->Resource());
}

void MarketGrid::UnlockSector(Quenlo::Bank::Resource* resource) { OnSectorUnlock.Invoke(resource); }

bool MarketGrid::IsSectorUnlock(const Quenlo::Bank::Resource* resource) {
    auto* runtime = engine::Runtime::CurrentOrNull();
    if (!runtime) return true;
    // Inactive sectors are searched too, and the first one holding the product decides: a
    // remaining cost of 5 means locked, 0 means open.
    for (auto* sector : runtime->FindObjectsOfType<BuyableSectorBehavior>(true))
        if (sector->Resource() == resource) return sector->CostRemaining() <= 0;
    return true;
}

engine::SceneObject* MarketGrid::GetObjectInCell(const engine::Grid& grid, engine::Transform* parent,
                                                 const glm::ivec3& cell, const engine::Vec3& anchor) {
    glm::ivec3 offset{0};
    // The anchor's whole cells are taken off each candidate's cell: an anchor of 0.5 floors to 0
    // and shifts nothing, 1.5 would shift by 1. An axis with zero cell size keeps offset 0.
    for (int axis = 0; axis < 3; ++axis)
        if (grid.cellSize[axis] != 0.f) offset[axis] = static_cast<int>(std::floor(anchor[axis]));
    std::vector<engine::SceneObject*> candidates;
    if (parent) {
        for (auto* child : parent->Children()) candidates.push_back(&child->Owner());
    } else if (auto* runtime = engine::Runtime::CurrentOrNull(); runtime && runtime->ActiveScene()) {
        for (auto* root : runtime->ActiveScene()->Roots()) candidates.push_back(&root->Owner());
    }
    for (auto* candidate : candidates)
        if (grid.WorldToCell(candidate->GetTransform().Position()) - offset == cell) return candidate;
    return nullptr;
}

bool MarketGrid::TryGetResourceFromPosition(const engine::Vec3& position, Quenlo::Bank::Resource*& resource) const {
    resource = nullptr;
    auto* layout = grid.Get();
    if (!layout) return false;
    auto* object =
        GetObjectInCell(*layout, &Owner().GetTransform(), layout->WorldToCell(position), engine::Vec3(0.5f, 0.5f, 0.f));
    // True means a MarketCell was found, so the resource may still be null if that cell names no
    // product.
    auto* marketCell = object ? object->GetComponent<MarketCell>() : nullptr;
    if (!marketCell) return false;
    resource = marketCell->Resource();
    return true;
}

void MarketGrid::SendUpdates() {
    if (auto* runtime = engine::Runtime::CurrentOrNull())
        for (auto* selection : runtime->FindObjectsOfType<Quenlo::Market::Sectors::AutomaticSectorSelection>(true))
            selection->UpdateWithGrid(*this);
}

void MarketGrid::Describe(engine::Schema<MarketGrid>& s) {
    s.Field("grid", &MarketGrid::grid).Field("cells", &MarketGrid::cells);
}

}  // namespace Quenlo::Tillbrook::Grids

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Grids::MarketGrid, "Quenlo.Tillbrook.Grids.MarketGrid",
                     Quenlo::Inputs::Utils::SingletonBase)
