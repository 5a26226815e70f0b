/*
 * Ties a per-level value to the upgrade whose level it follows, and builds the key for its stored
 * random order. Typed attributes read their level through UpgradeLevel.
 */
#include "src/Quenlo.Upgrades/Attribute.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Amounts.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Upgrades {

void Attribute::Describe(engine::Schema<Attribute>& s) { s.Field("upgrade", &Attribute::upgrade); }

void Attribute::Initialize(Quenlo::Upgrades::Upgrade* owner) { upgrade.Reset(owner); }

int32_t Attribute::UpgradeLevel(bool next) const {
    const Quenlo::Upgrades::Upgrade* owner = upgrade.Get();
    if (!owner) {
        engine::Log::Error("{}: no upgrade is set; reading the value at level 0", Name());
        return 0;
    }
    return next ? owner->NextLevel() : owner->Level();
}

// With content id "a1" and name "Speed" the key is "a1 Speed"; without an id it is "Speed Speed".
// Renaming the asset therefore changes the key.
std::string Attribute::RandomOrderKey() const {
    return fmt::format("{} {}", ContentId().empty() ? Name() : ContentId(), Name());
}

}  // namespace Quenlo::Upgrades

ENGINE_REGISTER_TYPE(Quenlo::Upgrades::Attribute, "Quenlo.Upgrades.Attribute", engine::DataAsset)
