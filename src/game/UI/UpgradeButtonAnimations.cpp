/*
 * Passes the stations' class-wide affordability reports on to an animator bool and two optional
 * scene objects. The subscription starts in SetUp and ends in OnDestroy, with bound_ keeping the
 * two paired.
 */
#include "src/game/UI/UpgradeButtonAnimations.h"

#include "engine/core/Types.h"
#include "src/game/UpgradeSystem/UpgradeStationBase.h"

namespace Quenlo::Tillbrook::UI {

using UpgradeSystem::UpgradeStationBase;

void UpgradeButtonAnimations::SetUp() {
    AnimatorVisualBase::SetUp();
    // The base setup runs on each call, but a second subscription would handle each report twice.
    if (bound_) return;
    bound_ = true;
    UpgradeStationBase::OnHasMoneyForAnyUpgrade.Add(this, &UpgradeButtonAnimations::ToggleActiveButton);
}

void UpgradeButtonAnimations::OnDestroy() {
    if (!bound_) return;
    bound_ = false;
    UpgradeStationBase::OnHasMoneyForAnyUpgrade.Remove(this, &UpgradeButtonAnimations::ToggleActiveButton);
}

void UpgradeButtonAnimations::ToggleActiveButton(bool canBuy) {
    // Without an animator the icon and shine still switch.
    if (auto* a = Animator()) a->SetBool(ShowHash, canBuy);
    SetExtras(canBuy);
}

// Leaves the animator's bool alone, and the next station report overrides what was set here.
void UpgradeButtonAnimations::ShowWarning(UpgradeSystem::MarketUpgrade*) { SetExtras(true); }
void UpgradeButtonAnimations::HideWarning() { SetExtras(false); }

void UpgradeButtonAnimations::SetExtras(bool active) {
    if (auto* icon = warningIcon.Get()) icon->SetActive(active);
    if (auto* s = shine.Get()) s->SetActive(active);
}

void UpgradeButtonAnimations::Describe(engine::Schema<UpgradeButtonAnimations>& s) {
    s.Field("warningIcon", &UpgradeButtonAnimations::warningIcon).Field("shine", &UpgradeButtonAnimations::shine);
    s.Method("ShowWarning", &UpgradeButtonAnimations::ShowWarning)
        .Method("HideWarning", &UpgradeButtonAnimations::HideWarning);
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UpgradeButtonAnimations, "Quenlo.Tillbrook.UI.UpgradeButtonAnimations",
                     Quenlo::Tillbrook::AnimatorVisualBase)
