// A station button that glows (its controller's "Show" bool, a warning icon and a shine) while some
// upgrade can be bought now. Every station reports, so the glow follows the station that reported last.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/game/AnimatorVisualBase.h"

namespace Quenlo::Tillbrook::UpgradeSystem {
class MarketUpgrade;
}

namespace Quenlo::Tillbrook::UI {

class UpgradeButtonAnimations : public AnimatorVisualBase {
public:
    engine::Ref<engine::SceneObject> warningIcon;
    engine::Ref<engine::SceneObject> shine;

    // For authored event lists; the upgrade is not consulted.
    void ShowWarning(UpgradeSystem::MarketUpgrade* upgrade);
    void HideWarning();
    void ToggleActiveButton(bool canBuy);

    static void Describe(engine::Schema<UpgradeButtonAnimations>& s);

protected:
    void SetUp() override;
    void OnDestroy() override;

private:
    void SetExtras(bool active);
    bool bound_ = false;
};

}  // namespace Quenlo::Tillbrook::UI
