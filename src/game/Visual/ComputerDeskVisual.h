// The staff desk's balloon: raised when an expansion begins and a watched staff upgrade has unlocked
// since the desk started (each one once), lowered when an upgrade screen opens.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/game/UpgradeSystem/MarketUpgrade.h"

namespace Quenlo::Tillbrook::Interactables {
class ExpansionBuyable;
}

namespace Quenlo::Tillbrook::Visual {

class ComputerDeskVisual : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> npcUpgradeBalloon;
    engine::Ref<UpgradeSystem::SetOfUpgrades> upgradesToListenFor;

    void CheckUpgradesUnlocked();
    void ShowBalloon();
    void HideBalloon();
    // The watched upgrades that have not unlocked yet.
    const std::vector<engine::Ref<UpgradeSystem::MarketUpgrade>>& RuntimeUpgradeList() const {
        return runtimeUpgradeList;
    }

    static void Describe(engine::Schema<ComputerDeskVisual>& s);

protected:
    void Start() override { StartRoutine(StartAfterAFrame()); }
    void OnDestroy() override;

private:
    engine::Routine StartAfterAFrame();
    void ExpansionStarted(Interactables::ExpansionBuyable*) { CheckUpgradesUnlocked(); }

    std::vector<engine::Ref<UpgradeSystem::MarketUpgrade>> runtimeUpgradeList;
    bool bound_ = false;
};

}  // namespace Quenlo::Tillbrook::Visual
