// The conveyor basket of a checkout counter: moves along the counter for each customer served, runs at the
// staff cashier's speed (or the player's much faster one while the player helps) and shows the speed-up
// effect while the player helps a serving staff cashier.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Schema.h"
#include "src/game/Cashier/CashierBehavior.h"
#include "src/game/TypedAnimatorVisualBase.h"

namespace Quenlo::Tillbrook::NPC {
class NpcCashier;
}
namespace Quenlo::Upgrades {
class Upgrade;
}

namespace Quenlo::Tillbrook::Visual {

class CashierBasketVisual : public TypedAnimatorVisualBase<Cashier::CashierBehavior> {
public:
    engine::Ref<engine::SceneObject> speedUpVfx;
    engine::Ref<NPC::NpcCashier> npcCashier;

    bool IsPlayerHelping() const { return isPlayerHelping; }
    void UpdateSpeed();
    void UpdateSpeed(int32_t oldLevel, int32_t newLevel);

    static void Describe(engine::Schema<CashierBasketVisual>& s);

protected:
    void SetUp() override;
    void Activate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void MoveBasket();
    void PlayerHelping();
    void PlayeNotHelping();

    bool isPlayerHelping = false;
    // The staff cashier's hire upgrade heard while enabled, kept so the same one is let go.
    engine::Ref<Quenlo::Upgrades::Upgrade> hireHeard;
};

}  // namespace Quenlo::Tillbrook::Visual
