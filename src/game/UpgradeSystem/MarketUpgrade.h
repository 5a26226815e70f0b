// One upgrade for sale at a station: the upgrade with its icons, its attribute lines, its rewarded video,
// whether it can be bought or given, the level increase itself and the stored new-upgrade badge flag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/render/Texture.h"

namespace Quenlo::Upgrades {
class Attribute;
class Upgrade;
}  // namespace Quenlo::Upgrades

namespace Quenlo::Monetizations {
class RewardVideoAd;
}

namespace Quenlo::Tillbrook::UpgradeSystem {

class MarketUpgrade : public engine::DataAsset {
public:
    struct AttributeUI {
        std::string formattedText;  // shown for a yes/no attribute that is true at the current level
        engine::Ref<Upgrades::Attribute> attribute;
        static void Describe(engine::Schema<AttributeUI>& s);
    };

    engine::Ref<engine::Sprite> upgradeIconBig;
    engine::Ref<engine::Sprite> upgradeIconSmall;
    engine::Ref<Upgrades::Upgrade> upgrade;
    std::vector<AttributeUI> attributeUIs;
    engine::Ref<Monetizations::RewardVideoAd> rewardVideoAd;

    static constexpr const char* NewUpgradeOverlaySuffix = ".HasNewUpgradeOverlay";

    static void Describe(engine::Schema<MarketUpgrade>& s);

    engine::Sprite* UpgradeIconBig() const { return upgradeIconBig.Get(); }
    engine::Sprite* UpgradeIconSmall() const { return upgradeIconSmall.Get(); }
    Upgrades::Upgrade* Upgrade() const { return upgrade.Get(); }
    const std::vector<AttributeUI>& AttributeUIs() const { return attributeUIs; }
    Monetizations::RewardVideoAd* RewardVideoAd() const { return rewardVideoAd.Get(); }
    // The upgrade's asset name; empty without an upgrade.
    std::string UpgradeID() const;

    // Unlocked, not maxed out, and the currency holds the next level's cost.
    bool CanIncreaseLevel() const;
    // Unlocked and not maxed out.
    bool CanGetFreeLevelIncrease() const;
    // Free: `byLevels` levels. Paid: exactly one level for the next level's cost, which the currency must
    // hold unless `bypassChecks`; payment and level reach the stored settings in one save.
    bool IncreaseLevel(bool forFree, int32_t byLevels, bool bypassChecks);
    void ResetLevel();

    // Whether the new-upgrade badge was already shown; stored without a save.
    bool HasNewUpgradeOverlay() const;
    void SetHasNewUpgradeOverlay(bool shown);
};

class SetOfUpgrades : public engine::DataAsset {
public:
    std::vector<engine::Ref<MarketUpgrade>> upgradeList;  // in screen order

    const std::vector<engine::Ref<MarketUpgrade>>& UpgradeList() const { return upgradeList; }
    static void Describe(engine::Schema<SetOfUpgrades>& s);
};

// Authored tables of named values; nothing of the game reads them.
struct AttributeValues {
    std::string valueName = "Attribute";
    float value = 0.f;
    bool isBoolean = false;

    const std::string& ValueName() const { return valueName; }
    float Value() const { return value; }
    bool IsBoolean() const { return isBoolean; }
    static void Describe(engine::Schema<AttributeValues>& s);
};

struct UpgradeAttributeSet {
    std::vector<AttributeValues> values;

    // The record at the index clamped to the list; none for an empty list.
    const AttributeValues* GetValue(int32_t valueIndex) const;
    // The first record of that name; none when absent.
    const AttributeValues* GetValue(std::string_view valueName) const;
    static void Describe(engine::Schema<UpgradeAttributeSet>& s);
};

enum class EUpgradeType { None = 0, Cashier = 1, Helper = 2, Delivery = 3 };
inline engine::EnumNames<EUpgradeType> DescribeEnum(EUpgradeType) {
    return {{EUpgradeType::None, "None"},
            {EUpgradeType::Cashier, "Cashier"},
            {EUpgradeType::Helper, "Helper"},
            {EUpgradeType::Delivery, "Delivery"}};
}

}  // namespace Quenlo::Tillbrook::UpgradeSystem
