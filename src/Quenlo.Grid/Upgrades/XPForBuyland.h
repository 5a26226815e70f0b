// Experience for land: every land bought raises the experience upgrade by the land's full price, one
// frame later.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Grid {
class BuyableLand;
class GridBehaviour;
}  // namespace Quenlo::Grid

namespace Quenlo::Grid::Upgrades {

class XPForBuyland : public engine::Behaviour {
public:
    engine::Ref<Quenlo::Upgrades::Upgrade> upgrade;
    engine::Ref<GridBehaviour> gridBehaviour;

    static void Describe(engine::Schema<XPForBuyland>& s);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LandBought(BuyableLand* land);
    engine::Routine Grant(int32_t amount);
};

}  // namespace Quenlo::Grid::Upgrades
