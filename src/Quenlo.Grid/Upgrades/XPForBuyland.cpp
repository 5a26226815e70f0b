/*
 * Listens to the static land-purchase event from Awake until OnDestroy and starts one Grant
 * routine for each land it is given.
 */
#include "src/Quenlo.Grid/Upgrades/XPForBuyland.h"

#include "src/Quenlo.Grid/BuyableLand.h"
#include "src/Quenlo.Grid/GridBehaviour.h"

namespace Quenlo::Grid::Upgrades {

void XPForBuyland::Awake() {
    if (!gridBehaviour) gridBehaviour.Reset(GetComponent<GridBehaviour>());
    BuyableLand::OnBuyLand.Add(this, &XPForBuyland::LandBought);
}

void XPForBuyland::OnDestroy() { BuyableLand::OnBuyLand.Remove(this, &XPForBuyland::LandBought); }

void XPForBuyland::LandBought(BuyableLand* land) {
    // The price is read now and passed as a number, so Grant does not touch the land after its
    // wait.
    if (land) StartRoutine(Grant(land->initialPrice));
}

engine::Routine XPForBuyland::Grant(int32_t amount) {
    co_await engine::NextFrame{};
    // Resolved after the wait, so a missing upgrade is simply skipped.
    if (auto* xp = upgrade.Get()) xp->IncreaseLevel(amount);
}

void XPForBuyland::Describe(engine::Schema<XPForBuyland>& s) {
    s.Field("upgrade", &XPForBuyland::upgrade).Field("gridBehaviour", &XPForBuyland::gridBehaviour);
}

}  // namespace Quenlo::Grid::Upgrades

ENGINE_REGISTER_TYPE(Quenlo::Grid::Upgrades::XPForBuyland, "Quenlo.Grid.Upgrades.XPForBuyland", engine::Behaviour)
