// A shop entry as content would author it: an upgrade whose cost attribute is the table, paid with `money`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/game/UpgradeSystem/MarketUpgrade.h"

namespace shoptest {

// Costs are indexed by the level being bought: with {0, 100, 250}, going from level 0 to 1 costs
// 100 and from 1 to 2 costs 250. The runtime owns all three assets, named after the entry with
// "Cost" and "Entry" added for two of them.
inline Quenlo::Tillbrook::UpgradeSystem::MarketUpgrade* MakeShopEntry(engine::Runtime& rt,
                                                                      Quenlo::Bank::Resource* money,
                                                                      const std::string& name,
                                                                      std::vector<int32_t> costs) {
    auto* upgrade = rt.CreateAsset<Quenlo::Upgrades::Upgrade>(name);
    upgrade->currency = money;
    auto* cost = rt.CreateAsset<Quenlo::Upgrades::IntAttribute>(name + "Cost");
    cost->Initialize(upgrade);
    cost->hasStaticValues = true;
    cost->staticAttributeValues = std::move(costs);
    upgrade->attributes = {cost};
    // An index into the attribute list set just above, whose single element is the cost table.
    upgrade->costAttribute = 0;
    auto* entry = rt.CreateAsset<Quenlo::Tillbrook::UpgradeSystem::MarketUpgrade>(name + "Entry");
    entry->upgrade = upgrade;
    return entry;
}

}  // namespace shoptest
