/*
 * Shows a cell's label as a price, a needed level or all values at once, and drives it from the
 * cell's requests. CellUI adds three handlers to its GridCell in Awake and takes them off in
 * OnDestroy; each one picks the label's mode or hides it. The label sets its three panels
 * together, so no panel of an earlier mode stays behind.
 */
#include "src/Quenlo.Grid/UI/BuyableUI.h"

#include <string>

#include "src/Quenlo.Grid/BuyableLand.h"

namespace Quenlo::Grid::UI {

namespace {
void SetText(engine::ui::Text* label, int32_t value) {
    if (label) label->text = std::to_string(value);
}
void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void BuyableUI::Panels(bool coin, bool xp, bool camera) {
    Show(coinPanel.Get(), coin);
    Show(xpPanel.Get(), xp);
    Show(cameraPanel.Get(), camera);
}

void BuyableUI::SetPrice(int32_t value) {
    // Hide switches this object off, so a mode that answers a request must switch it on again.
    Owner().SetActive(true);
    SetText(buyValueText.Get(), value);
    if (auto* image = icon.Get()) image->sprite = coinIcon;
    Panels(true, false, false);
}

void BuyableUI::SetXP(int32_t value) {
    Owner().SetActive(true);
    // Levels count from 0 inside: a value of 2 is shown as 3.
    SetText(levelValueText.Get(), value + 1);
    Panels(false, true, false);
}

void BuyableUI::Set(int32_t level, int32_t price, int32_t cameraOrder) {
    // Unlike the two single modes, this one does not switch the object on.
    SetText(buyValueText.Get(), price);
    SetText(levelValueText.Get(), level + 1);
    SetText(cameraValueText.Get(), cameraOrder);
    if (auto* image = icon.Get()) {
        image->color = engine::Color::White();
        image->sprite = coinIcon;
    }
    Panels(true, true, true);
}

void BuyableUI::Describe(engine::Schema<BuyableUI>& s) {
    s.Field("buyValueText", &BuyableUI::buyValueText)
        .Field("levelValueText", &BuyableUI::levelValueText)
        .Field("cameraValueText", &BuyableUI::cameraValueText)
        .Field("icon", &BuyableUI::icon)
        .Field("coinPanel", &BuyableUI::coinPanel)
        .Field("xpPanel", &BuyableUI::xpPanel)
        .Field("cameraPanel", &BuyableUI::cameraPanel)
        .Field("coinIcon", &BuyableUI::coinIcon);
}

void CellUI::Awake() {
    auto* cell = gridCell.Get();
    if (!cell) return;
    cell->OnLevelRequest.Add(this, &CellUI::LevelRequest);
    cell->OnBuyRequest.Add(this, &CellUI::BuyRequest);
    cell->OnDeactiveWithoutLevelOrBuy.Add(this, &CellUI::DeactiveGrid);
    // Remembered apart from the public link, so OnDestroy still finds the cell that has the
    // handlers if gridCell is changed later.
    subscribed.Reset(cell);
}

void CellUI::OnDestroy() {
    auto* cell = subscribed.Get();
    if (!cell) return;
    cell->OnLevelRequest.Remove(this, &CellUI::LevelRequest);
    cell->OnBuyRequest.Remove(this, &CellUI::BuyRequest);
    cell->OnDeactiveWithoutLevelOrBuy.Remove(this, &CellUI::DeactiveGrid);
}

void CellUI::LevelRequest(bool) {
    if (auto* ui = buyableUI.Get(); ui && unlockerCell) ui->SetXP(unlockerCell->level);
}

void CellUI::BuyRequest(bool) {
    auto* cell = gridCell.Get();
    // The price is read when the request comes, so a repeated request shows the current one.
    if (auto* ui = buyableUI.Get(); ui && cell) ui->SetPrice(cell->LandPrice());
}

void CellUI::DeactiveGrid(bool) {
    // This hides the label's object, while unlocking hides the object CellUI itself sits on.
    if (auto* ui = buyableUI.Get()) ui->Hide();
}

void CellUI::Describe(engine::Schema<CellUI>& s) {
    s.Field("buyableUI", &CellUI::buyableUI)
        .Field("gridCell", &CellUI::gridCell)
        .Field("unlockerCell", &CellUI::unlockerCell);
}

}  // namespace Quenlo::Grid::UI

ENGINE_REGISTER_TYPE(Quenlo::Grid::UI::BuyableUI, "Quenlo.Grid.UI.BuyableUI", Quenlo::Bank::UIBuyable)
ENGINE_REGISTER_TYPE(Quenlo::Grid::UI::CellUI, "Quenlo.Grid.UI.CellUI", engine::Behaviour)
