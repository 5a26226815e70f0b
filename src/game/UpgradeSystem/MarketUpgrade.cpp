/*
 * Decides whether a shop entry can gain a level and carries out the gain, leaving level, cost and
 * money to the upgrade and its currency. The checks build on each other: the paid one is the free
 * one plus enough money, and IncreaseLevel applies them before changing anything. The badge flag
 * lives in the stored settings under a key made from the upgrade's name.
 */
#include "src/game/UpgradeSystem/MarketUpgrade.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/storage/StoredSettings.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Upgrades/Attribute.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"

namespace Quenlo::Tillbrook::UpgradeSystem {

void MarketUpgrade::AttributeUI::Describe(engine::Schema<AttributeUI>& s) {
    s.Field("formattedText", &AttributeUI::formattedText).Field("attribute", &AttributeUI::attribute);
}

void MarketUpgrade::Describe(engine::Schema<MarketUpgrade>& s) {
    s.Field("upgradeIconBig", &MarketUpgrade::upgradeIconBig)
        .Field("upgradeIconSmall", &MarketUpgrade::upgradeIconSmall)
        .Field("upgrade", &MarketUpgrade::upgrade)
        .Field("attributeUIs", &MarketUpgrade::attributeUIs)
        .Field("rewardVideoAd", &MarketUpgrade::rewardVideoAd);
    s.Method("ResetLevel", &MarketUpgrade::ResetLevel);
}

// This name is part of the badge's storage key, so renaming the upgrade asset loses the link to a
// flag stored earlier.
std::string MarketUpgrade::UpgradeID() const { return upgrade ? upgrade->Name() : std::string{}; }

bool MarketUpgrade::CanGetFreeLevelIncrease() const {
    const Upgrades::Upgrade* sold = upgrade.Get();
    return sold && sold->IsUnlocked() && !sold->IsMaxedOut();
}

bool MarketUpgrade::CanIncreaseLevel() const {
    // The free check comes first because it also rejects a missing upgrade, which the right-hand
    // side dereferences.
    return CanGetFreeLevelIncrease() && upgrade->HasCurrencyToBuyNextLevel();
}

bool MarketUpgrade::IncreaseLevel(bool forFree, int32_t byLevels, bool bypassChecks) {
    Upgrades::Upgrade* sold = upgrade.Get();
    if (!sold) {
        engine::Log::Error("{}: the shop entry has no upgrade to increase", Name());
        return false;
    }
    // Applies to free and paid increases alike; bypassChecks skips it, so even a locked or
    // maxed-out upgrade is passed on to its own IncreaseLevel.
    if (!bypassChecks && !CanGetFreeLevelIncrease()) return false;
    if (forFree) {
        sold->IncreaseLevel(byLevels);
        return true;
    }
    // The ledger has no lower bound, so a paid increase needs the money unless the caller overrides.
    if (!bypassChecks && !CanIncreaseLevel()) return false;
    Upgrades::IntAttribute* cost = sold->CostAttribute();
    Bank::Resource* currency = sold->Currency();
    // Checked even under bypassChecks, because a paid increase cannot work out or take a price
    // without both.
    if (!cost || !currency) {
        engine::Log::Error("{}: {} has no cost attribute or currency, so it cannot be bought", Name(), sold->Name());
        return false;
    }
    // Read before the level rises, since afterwards the next value belongs to a later level.
    const int32_t price = cost->NextValue();
    {
        // A kill between the payment and the level must keep neither.
        engine::StoredSettings::SaveHold together(engine::StoredSettings::Current());
        // With bypassChecks, a balance of 30 and a price of 50, this leaves -20.
        currency->Spend(price);
        // byLevels is ignored on the paid path: a request for 3 levels still charges one price and
        // adds one level.
        sold->IncreaseLevel();
        engine::StoredSettings::Current().Save();
    }
    return true;
}

void MarketUpgrade::ResetLevel() {
    if (auto* sold = upgrade.Get()) sold->ResetLevel();
}

bool MarketUpgrade::HasNewUpgradeOverlay() const {
    // A flag that was never stored reads as 0, so a new upgrade counts as not yet shown.
    return engine::StoredSettings::Current().GetInt(UpgradeID() + NewUpgradeOverlaySuffix, 0) == 1;
}

void MarketUpgrade::SetHasNewUpgradeOverlay(bool shown) {
    engine::StoredSettings::Current().SetInt(UpgradeID() + NewUpgradeOverlaySuffix, shown ? 1 : 0);
}

void SetOfUpgrades::Describe(engine::Schema<SetOfUpgrades>& s) { s.Field("upgradeList", &SetOfUpgrades::upgradeList); }

void AttributeValues::Describe(engine::Schema<AttributeValues>& s) {
    s.Field("valueName", &AttributeValues::valueName)
        .Field("value", &AttributeValues::value)
        .Field("isBoolean", &AttributeValues::isBoolean);
}

const AttributeValues* UpgradeAttributeSet::GetValue(int32_t valueIndex) const {
    // Must come before the clamp: an empty list would make last -1, and std::clamp is undefined
    // when the upper bound is below the lower one.
    if (values.empty()) return nullptr;
    const auto last = static_cast<int32_t>(values.size()) - 1;
    // With three records, index 5 gives record 2 and index -1 gives record 0. The pointer refers
    // into values and dangles once the list reallocates.
    return &values[static_cast<size_t>(std::clamp(valueIndex, 0, last))];
}

const AttributeValues* UpgradeAttributeSet::GetValue(std::string_view valueName) const {
    // The comparison is exact and case-sensitive, and list order decides between duplicate names.
    for (const auto& v : values)
        if (v.valueName == valueName) return &v;
    return nullptr;
}

void UpgradeAttributeSet::Describe(engine::Schema<UpgradeAttributeSet>& s) {
    s.Field("values", &UpgradeAttributeSet::values);
}

}  // namespace Quenlo::Tillbrook::UpgradeSystem

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UpgradeSystem::MarketUpgrade, "Quenlo.Tillbrook.UpgradeSystem.MarketUpgrade",
                     engine::DataAsset)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UpgradeSystem::SetOfUpgrades, "Quenlo.Tillbrook.UpgradeSystem.SetOfUpgrades",
                     engine::DataAsset)
