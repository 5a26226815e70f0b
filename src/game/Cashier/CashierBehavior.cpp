#include "src/game/Cashier/CashierBehavior.h"

#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Cashier {

Singletons::CashierParameters& CashierBehavior::CashierParams() {
    return Singletons::SceneParameters::GetSceneParameters().cashierParameters;
}

bool CashierBehavior::IsThisCashierOpen() const { return !onlyWorksWithPlayer || playerInStation; }

void CashierBehavior::SetPlayerInStation(bool value) {
    playerInStation = value;
    if (value) {
        OnPlayerInCashier.Invoke();
        OnPlayerInAnyCashier.Invoke();
    } else {
        OnPlayerLeftCashier.Invoke();
        OnPlayerLeftAnyCashier.Invoke();
    }
}

void CashierBehavior::Describe(engine::Schema<CashierBehavior>& s) {
    s.Field("onlyWorksWithPlayer", &CashierBehavior::onlyWorksWithPlayer)
        .Field("ignoresPlayer", &CashierBehavior::ignoresPlayer)
        .Field("inventory", &CashierBehavior::inventory)
        .Field("splineSegments", &CashierBehavior::splineSegments);
}

}  // namespace Quenlo::Tillbrook::Cashier

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Cashier::CashierBehavior, "Quenlo.Tillbrook.Cashier.CashierBehavior",
                     engine::Behaviour)
