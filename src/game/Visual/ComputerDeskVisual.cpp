/*
 * Raises a balloon when an expansion finds that a watched upgrade has unlocked, and lowers it when
 * an upgrade screen opens. A routine launched by Start collects the still locked upgrades one
 * frame later, then subscribes to two static events. CheckUpgradesUnlocked shrinks that list as
 * upgrades unlock, which is what keeps one upgrade from raising the balloon twice.
 */
#include "src/game/Visual/ComputerDeskVisual.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/UI/UIUpgradeScreen.h"

namespace Quenlo::Tillbrook::Visual {

namespace {
// An entry without an upgrade counts as still locked, so it stays on the watch list and raises
// nothing for as long as it has none.
bool Unlocked(const UpgradeSystem::MarketUpgrade* entry) {
    const Upgrades::Upgrade* upgrade = entry ? entry->Upgrade() : nullptr;
    return upgrade && upgrade->IsUnlocked();
}
}  // namespace

engine::Routine ComputerDeskVisual::StartAfterAFrame() {
    co_await engine::NextFrame{};
    UpgradeSystem::SetOfUpgrades* set = upgradesToListenFor.Get();
    // An empty set ends here before subscribing, which leaves bound_ false and OnDestroy with
    // nothing to undo.
    if (!set || set->UpgradeList().empty()) co_return;
    runtimeUpgradeList.clear();
    for (auto& entry : set->UpgradeList())
        if (entry && !Unlocked(entry.Get())) runtimeUpgradeList.push_back(entry);
    if (bound_) co_return;
    bound_ = true;
    Interactables::ExpansionBuyable::OnAnyExpansion.Add(this, &ComputerDeskVisual::ExpansionStarted);
    UI::UIUpgradeScreen::OnAnyUpgradeScreenOpened.Add(this, &ComputerDeskVisual::HideBalloon);
}

void ComputerDeskVisual::OnDestroy() {
    if (!bound_) return;
    bound_ = false;
    Interactables::ExpansionBuyable::OnAnyExpansion.Remove(this, &ComputerDeskVisual::ExpansionStarted);
    UI::UIUpgradeScreen::OnAnyUpgradeScreenOpened.Remove(this, &ComputerDeskVisual::HideBalloon);
}

void ComputerDeskVisual::CheckUpgradesUnlocked() {
    // Runs from the back because erasing shifts only entries already visited. With three entries
    // where 0 and 2 have unlocked, 2 is erased, 1 is kept, 0 is erased, and one entry remains.
    for (size_t i = runtimeUpgradeList.size(); i-- > 0;) {
        if (!Unlocked(runtimeUpgradeList[i].Get())) continue;
        runtimeUpgradeList.erase(runtimeUpgradeList.begin() + static_cast<std::ptrdiff_t>(i));
        ShowBalloon();
    }
}

void ComputerDeskVisual::ShowBalloon() {
    if (auto* balloon = npcUpgradeBalloon.Get()) balloon->SetActive(true);
}

void ComputerDeskVisual::HideBalloon() {
    if (auto* balloon = npcUpgradeBalloon.Get()) balloon->SetActive(false);
}

void ComputerDeskVisual::Describe(engine::Schema<ComputerDeskVisual>& s) {
    s.Field("npcUpgradeBalloon", &ComputerDeskVisual::npcUpgradeBalloon)
        .Field("upgradesToListenFor", &ComputerDeskVisual::upgradesToListenFor);
    s.Method("ShowBalloon", &ComputerDeskVisual::ShowBalloon).Method("HideBalloon", &ComputerDeskVisual::HideBalloon);
}

}  // namespace Quenlo::Tillbrook::Visual

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Visual::ComputerDeskVisual, "Quenlo.Tillbrook.Visual.ComputerDeskVisual",
                     engine::Behaviour)
