// A cell's label: its price with the coin icon, the level it needs, or (in authoring) all three with its
// camera order.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Bank/UIBuyable.h"
#include "src/Quenlo.Grid/GridCell.h"
#include "src/Quenlo.Grid/UnlockerCell.h"
#include "src/Quenlo.Upgrades/UpgradeInterfaces.h"

namespace Quenlo::Grid::UI {

class BuyableUI : public Quenlo::Bank::UIBuyable {
public:
    engine::Ref<engine::ui::Text> buyValueText;
    engine::Ref<engine::ui::Text> levelValueText;
    engine::Ref<engine::ui::Text> cameraValueText;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::SceneObject> coinPanel;
    engine::Ref<engine::SceneObject> xpPanel;
    engine::Ref<engine::SceneObject> cameraPanel;
    engine::Ref<engine::Sprite> coinIcon;

    void SetPrice(int32_t value) override;
    // Levels are shown counted from 1.
    void SetXP(int32_t value) override;
    void Set(int32_t level, int32_t price, int32_t cameraOrder) override;
    void Hide() override { Owner().SetActive(false); }

    static void Describe(engine::Schema<BuyableUI>& s);

private:
    void Panels(bool coin, bool xp, bool camera);
};

// Binds a cell's requests to its label.
class CellUI : public engine::Behaviour, public Quenlo::Upgrades::IUnlockable {
public:
    engine::Ref<BuyableUI> buyableUI;
    engine::Ref<GridCell> gridCell;
    engine::Ref<UnlockerCell> unlockerCell;

    void BuyRequest(bool isLoadedState);
    void LevelRequest(bool isLoadedState);
    void DeactiveGrid(bool isLoadedState);
    // Fills the label for authoring; the running game shows it through the requests instead.
    void UpdateData(bool) {}

    void SetUnlock() override { Owner().SetActive(false); }
    void Unlock() override { Owner().SetActive(false); }
    void SetLock() override { UpdateData(true); }
    void Lock() override { UpdateData(false); }

    static void Describe(engine::Schema<CellUI>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<GridCell> subscribed;
};

}  // namespace Quenlo::Grid::UI
