// One row of the upgrade screen: an upgrade's name, level, icons, attribute lines and cost, its buy button,
// its free-level button (a rewarded video), the lock overlay and the one-time "new" badge.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Quenlo.Monetizations/Ad.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/Quenlo.Utils/RequiresParent.h"
#include "src/game/UI/UIUpgradeScreen.h"
#include "src/game/UpgradeSystem/MarketUpgrade.h"

namespace Quenlo::Bank {
class Resource;
}

namespace Quenlo::Tillbrook::UI {

// The screen fills this row from outside: on each station opening it calls SetUpgradeInThisRow by
// position in the station's list. Rows past the end of the list receive null, so the code here has
// to cope with having no upgrade.
class UIUpgradeRow : public Quenlo::Utils::RequiresParent<UIUpgradeScreen> {
public:
    using RowEvent = engine::Event<UpgradeSystem::MarketUpgrade*>;
    // These events are shared by all rows, so a listener subscribes once and tells the rows apart
    // by the upgrade passed along.
    static inline RowEvent OnBuyUpgradeButtonPressed;
    static inline RowEvent OnFreeUpgradeButtonPressed;
    static inline RowEvent OnAnyUpgradeFreeLevel;

    // Writing this field directly swaps the upgrade without the refresh that SetUpgradeInThisRow
    // makes.
    engine::Ref<UpgradeSystem::MarketUpgrade> upgradeInThisRow;
    std::string upgradeCostTextPrefix;
    std::string upgradeLevelTextPrefix;
    std::string maxOutText = "MAX";
    std::string freeText = "FREE";
    bool useKiloFormatter = true;
    engine::Ref<Quenlo::Tutorials::Tutorial> tutorial;
    std::string lockedMessage = "Locked";
    std::vector<engine::Ref<Quenlo::Monetizations::Ad>> rewardedAds;  // taken from the ad hub at start
    engine::Ref<engine::SceneObject> upgradeParent;
    engine::Ref<engine::SceneObject> upgradeLockOverlay;
    engine::Ref<engine::SceneObject> upgradeNewOverlay;
    engine::Ref<engine::ui::Button> buyUpgradeButton;
    engine::Ref<engine::ui::Button> freeUpgradeButton;
    engine::Ref<engine::ui::Text> upgradeNameText;
    engine::Ref<engine::ui::Text> upgradeCostText;
    engine::Ref<engine::ui::Text> upgradeLevelText;
    engine::Ref<engine::ui::Text> lockedUpgradeText;
    engine::Ref<engine::ui::Image> upgradeIconBig;
    engine::Ref<engine::ui::Image> upgradeIconSmall;
    std::vector<engine::Ref<engine::ui::Text>> attributeTextOrderedList;

    // Null when the station sells fewer upgrades than the screen has rows: with five rows and
    // three upgrades, the last two return null.
    UpgradeSystem::MarketUpgrade* UpgradeInThisRow() const { return upgradeInThisRow.Get(); }
    // Assigns and refreshes.
    void SetUpgradeInThisRow(UpgradeSystem::MarketUpgrade* upgrade);
    bool HasShownNewOverlay() const;
    void SetHasShownNewOverlay(bool shown);
    void UpdateRowInformation();
    void UpgradeButtonPressed();
    void FreeUpgradeButtonPressed();
    // The screen asks for one offer report per opening.
    void OfferOnNextRefresh() { offerPending_ = true; }

    static void Describe(engine::Schema<UIUpgradeRow>& s);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdateBuyButtonStatus();
    void UpdateAttributeLines(int32_t level);
    // Both amounts are dropped, because the row is rebuilt from current state instead of being
    // patched from the change.
    void MoneyChanged(int32_t, int32_t) { UpdateRowInformation(); }
    // Clears only the badge flag, so the badge counts as not yet shown; the upgrade's level is not
    // touched here.
    void ResetLevel() { SetHasShownNewOverlay(false); }
    void FreeUpgradeRewardSuccess();
    void FreeUpgradeRewardClosed();
    void BindCurrency();
    void UnbindCurrency();
    void BindReset();

    // Held beside the upgrade because the row can be given one with another currency, and the new
    // upgrade no longer leads to the old currency.
    engine::Ref<Quenlo::Bank::Resource> boundCurrency_;
    engine::Subscription resetBinding_;
    engine::Subscription rewardSuccess_;
    engine::Subscription rewardEnd_;
    // The public button references can be reassigned, so these separate ones can still name the
    // earlier buttons.
    engine::Ref<engine::ui::Button> boundBuy_;
    engine::Ref<engine::ui::Button> boundFree_;
    // Has to be set before the upgrade is assigned, since the assignment itself refreshes the row.
    bool offerPending_ = false;
};

}  // namespace Quenlo::Tillbrook::UI
