/*
 * Sorts the cells and unlockers that a level reveals into animation ticks, or reveals them
 * directly. GetTicks handles the cell categories whose flag is set and AfterAnimation those whose
 * flag is clear, so each category runs in one of the two calls. Both go through RunCategory,
 * passing an action that either collects the unlocker or calls AnimationUnlock. Within a call the
 * order is Instant, Buyable, NextLevel, because instant cells turn active on the way and can open
 * up their neighbours.
 */
#include "src/Quenlo.Grid/AnimationLogic.h"

#include <algorithm>

#include "src/Quenlo.Grid/GridCell.h"
#include "src/Quenlo.Grid/UnlockerBehaviour.h"
#include "src/Quenlo.Grid/UnlockerCell.h"

namespace Quenlo::Grid {

namespace {
// A cell without an unlocker counts as level 0.
int32_t NeededLevel(GridCell& cell) {
    auto* unlocker = cell.UnlockerCellOf();
    return unlocker ? unlocker->level : 0;
}
}  // namespace

// Picks the cells of one category and passes their unlockers to `add`. At level 3, an inactive
// cell needing 3 is Instant at price 0 and Buyable at price 50, and one needing 4 is NextLevel at
// either price. Active cells are skipped, so a cell that the Instant pass has switched on is not
// picked up again by a later one.
template <class Add>
void CategoryAnimationLogic::RunCategory(Category category, int32_t level, const CellList& cells, Add add,
                                         bool nextNeedsNeighbour) {
    for (GridCell* cell : cells) {
        if (!cell || cell->Active()) continue;
        auto* unlocker = cell->UnlockerCellOf();
        if (!unlocker) continue;
        const int32_t needed = NeededLevel(*cell);
        const int32_t price = cell->LandPrice();
        switch (category) {
            case Category::Instant:
                if (needed != level || price != 0) break;
                // Active at once, so the categories after it count it as an active neighbour.
                cell->SetActive(true);
                add(unlocker);
                break;
            case Category::Buyable:
                if (needed != level || price < 1) break;
                // A priced cell is offered only next to active land. Otherwise it gets a data
                // update and stays out of the ticks.
                if (cell->IsNeighborsActive())
                    add(unlocker);
                else
                    cell->UpdateWithData(true);
                break;
            case Category::NextLevel:
                if (needed != level + 1) break;
                // A priced cell of the next level needs an active neighbour in either mode. The
                // flag decides only about the free ones: at level 3, a free cell needing 4 with no
                // active neighbour is added when the flag is false and left out when it is true.
                if (cell->IsNeighborsActive() || (!nextNeedsNeighbour && price <= 0)) add(unlocker);
                break;
        }
    }
}

// Uses the camera order as the tick index, with negative orders counted as 0. Growing the list
// leaves gaps as empty ticks: orders 0 and 3 alone give four ticks, of which 1 and 2 are empty, so
// whoever plays them must accept empty ones.
void BaseAnimationLogic::AddToTick(IAnimationUnlocker& unlocker) {
    const auto order = static_cast<size_t>(std::max(0, unlocker.CameraOrder()));
    if (animationTicks.size() <= order) animationTicks.resize(order + 1);
    animationTicks[order].emplace_back(&unlocker);
}

std::vector<UnlockTickList> BaseAnimationLogic::GetTicks(int32_t level, const CellList& cells,
                                                         const UnlockerList& unlockers) {
    // The list is a member that keeps the last result, so it has to be emptied before a new level
    // is collected.
    animationTicks.clear();
    auto animate = [this](IAnimationUnlocker* u) { AddToTick(*u); };
    // The neighbour checks of the next two passes see instant cells as active only if this pass
    // has run, which depends on its flag.
    if (instantActiveCellsInAnimation) RunCategory(Category::Instant, level, cells, animate, false);
    if (buyableCellsInAnimation) RunCategory(Category::Buyable, level, cells, animate, false);
    if (nextActivesInAnimation) RunCategory(Category::NextLevel, level, cells, animate, false);
    for (UnlockerBehaviour* unlocker : unlockers) {
        if (!unlocker) continue;
        const int32_t needed = unlocker->LevelRequest();
        // Unlockers of the next level join only when that category is animated; AfterAnimation
        // tests the opposite, so they are handled in one place or the other. An unlocker whose
        // cell is inactive is left out.
        if ((needed == level || (needed == level + 1 && nextActivesInAnimation)) && unlocker->CellIsActive())
            AddToTick(*unlocker);
    }
    return animationTicks;
}

void BaseAnimationLogic::AfterAnimation(int32_t level, const CellList& cells, const UnlockerList& unlockers) {
    auto now = [](IAnimationUnlocker* u) { u->AnimationUnlock(); };
    if (!instantActiveCellsInAnimation) RunCategory(Category::Instant, level, cells, now, false);
    if (!buyableCellsInAnimation) RunCategory(Category::Buyable, level, cells, now, false);
    if (!nextActivesInAnimation) RunCategory(Category::NextLevel, level, cells, now, false);
    for (UnlockerBehaviour* unlocker : unlockers) {
        if (!unlocker) continue;
        const int32_t needed = unlocker->LevelRequest();
        if ((needed == level || (needed == level + 1 && !nextActivesInAnimation)) && unlocker->CellIsActive())
            unlocker->AnimationUnlock();
    }
}

// Makes one tick per enabled category, in fixed order, and ignores the camera order. An enabled
// category with no matches still leaves an empty tick, while a disabled one leaves none and moves
// the later ones forward: with buyables off, the next-level tick comes second.
std::vector<UnlockTickList> OldAnimationLogic::GetTicks(int32_t level, const CellList& cells,
                                                        const UnlockerList& unlockers) {
    animationTicks.clear();
    auto intoLast = [this](IAnimationUnlocker* u) { animationTicks.back().emplace_back(u); };
    if (instantActiveCellsInAnimation) {
        // The tick has to be added before the pass, because intoLast writes to the last element
        // and an empty vector has none.
        animationTicks.emplace_back();
        RunCategory(Category::Instant, level, cells, intoLast, true);
    }
    if (buyableCellsInAnimation) {
        animationTicks.emplace_back();
        RunCategory(Category::Buyable, level, cells, intoLast, true);
    }
    if (nextActivesInAnimation) {
        animationTicks.emplace_back();
        RunCategory(Category::NextLevel, level, cells, intoLast, true);
    }
    if (nonCellsInAnimation) {
        animationTicks.emplace_back();
        for (UnlockerBehaviour* unlocker : unlockers) {
            if (!unlocker) continue;
            const int32_t needed = unlocker->LevelRequest();
            // Unlockers of this level and the next share one tick here, whatever
            // nextActivesInAnimation says.
            if ((needed == level || needed == level + 1) && unlocker->CellIsActive())
                animationTicks.back().emplace_back(unlocker);
        }
    }
    return animationTicks;
}

void OldAnimationLogic::AfterAnimation(int32_t level, const CellList& cells, const UnlockerList& unlockers) {
    auto now = [](IAnimationUnlocker* u) { u->AnimationUnlock(); };
    if (!instantActiveCellsInAnimation) RunCategory(Category::Instant, level, cells, now, true);
    if (!buyableCellsInAnimation) RunCategory(Category::Buyable, level, cells, now, true);
    if (!nextActivesInAnimation) RunCategory(Category::NextLevel, level, cells, now, true);
    // With the flag set, GetTicks has already put the unlockers into their own tick, so they are
    // not revealed again.
    if (nonCellsInAnimation) return;
    for (UnlockerBehaviour* unlocker : unlockers) {
        if (!unlocker) continue;
        const int32_t needed = unlocker->LevelRequest();
        if ((needed == level || needed == level + 1) && unlocker->CellIsActive()) unlocker->AnimationUnlock();
    }
}

// Only the flags are described; animationTicks is working data that each GetTicks call rebuilds.
void CategoryAnimationLogic::Describe(engine::Schema<CategoryAnimationLogic>& s) {
    s.Field("instantActiveCellsInAnimation", &CategoryAnimationLogic::instantActiveCellsInAnimation)
        .Field("buyableCellsInAnimation", &CategoryAnimationLogic::buyableCellsInAnimation)
        .Field("nextActivesInAnimation", &CategoryAnimationLogic::nextActivesInAnimation)
        .Field("nonCellsInAnimation", &CategoryAnimationLogic::nonCellsInAnimation);
}

}  // namespace Quenlo::Grid

// Each entry names its direct base, forming a chain from the data asset down to the two concrete
// forms.
ENGINE_REGISTER_TYPE(Quenlo::Grid::AnimationLogic, "Quenlo.Grid.AnimationLogic", engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Grid::CategoryAnimationLogic, "Quenlo.Grid.CategoryAnimationLogic",
                     Quenlo::Grid::AnimationLogic)
ENGINE_REGISTER_TYPE(Quenlo::Grid::BaseAnimationLogic, "Quenlo.Grid.BaseAnimationLogic",
                     Quenlo::Grid::CategoryAnimationLogic)
ENGINE_REGISTER_TYPE(Quenlo::Grid::OldAnimationLogic, "Quenlo.Grid.OldAnimationLogic",
                     Quenlo::Grid::CategoryAnimationLogic)
