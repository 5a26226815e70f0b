// How a level-up groups what it reveals into ticks: by camera order (BaseAnimationLogic) or one tick per
// category (OldAnimationLogic).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Grid/GridTypes.h"

namespace Quenlo::Grid {

class GridCell;
class UnlockerBehaviour;

using UnlockTickList = std::vector<engine::Ref<IAnimationUnlocker>>;
using CellList = std::vector<GridCell*>;
using UnlockerList = std::vector<UnlockerBehaviour*>;

class AnimationLogic : public engine::DataAsset {
public:
    virtual void BeforeAnimation(int32_t level, const CellList& cells, const UnlockerList& unlockers) = 0;
    virtual std::vector<UnlockTickList> GetTicks(int32_t level, const CellList& cells,
                                                 const UnlockerList& unlockers) = 0;
    virtual void AfterAnimation(int32_t level, const CellList& cells, const UnlockerList& unlockers) = 0;
};

// The categories both forms build from; "process" adds to a tick when the category is animated and
// reveals at once otherwise.
class CategoryAnimationLogic : public AnimationLogic {
public:
    bool instantActiveCellsInAnimation = true;
    bool buyableCellsInAnimation = true;
    bool nextActivesInAnimation = true;
    bool nonCellsInAnimation = true;
    std::vector<UnlockTickList> animationTicks;

    void BeforeAnimation(int32_t, const CellList&, const UnlockerList&) override {}

    static void Describe(engine::Schema<CategoryAnimationLogic>& s);

protected:
    enum class Category { Instant, Buyable, NextLevel };
    // Runs one cell category; `add` takes each cell to animate, null to reveal at once.
    template <class Add>
    void RunCategory(Category category, int32_t level, const CellList& cells, Add add, bool requireNeighbourOnly);
};

class BaseAnimationLogic : public CategoryAnimationLogic {
public:
    std::vector<UnlockTickList> GetTicks(int32_t level, const CellList& cells, const UnlockerList& unlockers) override;
    void AfterAnimation(int32_t level, const CellList& cells, const UnlockerList& unlockers) override;

private:
    void AddToTick(IAnimationUnlocker& unlocker);
};

class OldAnimationLogic : public CategoryAnimationLogic {
public:
    std::vector<UnlockTickList> GetTicks(int32_t level, const CellList& cells, const UnlockerList& unlockers) override;
    void AfterAnimation(int32_t level, const CellList& cells, const UnlockerList& unlockers) override;
};

}  // namespace Quenlo::Grid
