// One land cell: locked or active, stored under a key made of its board's id and its world position,
// showing its price or the level it needs while it stands next to an active cell.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Grid/GridTypes.h"
#include "src/Quenlo.Upgrades/UpgradeInterfaces.h"

namespace Quenlo::Grid {

class BuyableLand;
class CellTransform;
class GridBehaviour;
class UnlockerCell;

class GridCell : public engine::Behaviour, public IPersistenceData {
public:
    using CellEvent = engine::Event<bool>;  // restored from the store rather than changed in play

    CellEvent OnUpdateData;
    CellEvent OnActive;
    CellEvent OnLevelRequest;
    CellEvent OnBuyRequest;
    CellEvent OnDeactiveWithoutLevelOrBuy;
    static inline engine::Event<int32_t, int32_t, bool> OnActiveOnPositionEvent;
    static constexpr const char* GridSaveKey = "Quenlo.Grid.Save";

    CellData data;
    engine::Ref<CellTransform> cellTransform;
    engine::Ref<BuyableLand> buyableLand;
    engine::Ref<GridBehaviour> gridBehaviour;
    engine::Ref<UnlockerCell> unlockerCell;

    bool Active() const { return data.active; }
    const CellData& Data() const { return data; }
    BuyableLand* Buyable();
    CellTransform* CellTransformOf() const { return cellTransform.Get(); }
    UnlockerCell* UnlockerCellOf();
    GridBehaviour* GridBehaviourOf();
    // "Quenlo.Grid.Save" + "ID:" + board id + "POSITION:" + "(x, y, z)" with one decimal each.
    std::string SaveKey();
    std::string ActiveSaveKey() { return "Active:" + SaveKey(); }
    bool IsNeighborsActive();
    // The remaining price of its land (0 without one).
    int32_t LandPrice();

    void UpdateWithData(bool isLoadedState);
    void SetActive(bool active) { data.active = active; }
    void BuyLand(BuyableLand* other);
    void ChangeUnlockables(bool unlock, bool loadState);
    void CallActiveEvents(bool isLoadedState);
    void Load() override;
    void Save() override;

    static void Describe(engine::Schema<GridCell>& s);

protected:
    void Awake() override;
    void OnEnable() override { Load(); }
    void Start() override { UpdateWithData(true); }
    void OnDestroy() override;

private:
    std::vector<engine::Ref<engine::Component>> unlockables;
};

}  // namespace Quenlo::Grid
