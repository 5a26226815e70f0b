/*
 * Shows one market upgrade as a row and handles its paid and free level increases.
 * UpdateRowInformation is the common redraw, used after an assignment, a purchase and a reward; it
 * fills the row and hands over to UpdateBuyButtonStatus and UpdateAttributeLines. A paid press
 * raises the level directly, while a free press waits for the rewarded video's success. The row
 * remembers which buttons and currency it is bound to, so that listeners come off the same objects
 * they were put on.
 */
#include "src/game/UI/UIUpgradeRow.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Monetizations/Monetization.h"
#include "src/Quenlo.Monetizations/MonetizationAnchor.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Upgrades/Attributes.h"
#include "src/Quenlo.Upgrades/Upgrade.h"
#include "src/Quenlo.Utils/QenNumberExtensions.h"

namespace Quenlo::Tillbrook::UI {

using UpgradeSystem::MarketUpgrade;

void UIUpgradeRow::Describe(engine::Schema<UIUpgradeRow>& s) {
    s.Field("upgradeInThisRow", &UIUpgradeRow::upgradeInThisRow)
        .Field("upgradeCostTextPrefix", &UIUpgradeRow::upgradeCostTextPrefix)
        .Field("upgradeLevelTextPrefix", &UIUpgradeRow::upgradeLevelTextPrefix)
        .Field("maxOutText", &UIUpgradeRow::maxOutText)
        .Field("freeText", &UIUpgradeRow::freeText)
        .Field("useKiloFormatter", &UIUpgradeRow::useKiloFormatter)
        .Field("tutorial", &UIUpgradeRow::tutorial)
        .Field("lockedMessage", &UIUpgradeRow::lockedMessage)
        .Field("upgradeParent", &UIUpgradeRow::upgradeParent)
        .Field("upgradeLockOverlay", &UIUpgradeRow::upgradeLockOverlay)
        .Field("upgradeNewOverlay", &UIUpgradeRow::upgradeNewOverlay)
        .Field("buyUpgradeButton", &UIUpgradeRow::buyUpgradeButton)
        .Field("freeUpgradeButton", &UIUpgradeRow::freeUpgradeButton)
        .Field("upgradeNameText", &UIUpgradeRow::upgradeNameText)
        .Field("upgradeCostText", &UIUpgradeRow::upgradeCostText)
        .Field("upgradeLevelText", &UIUpgradeRow::upgradeLevelText)
        .Field("lockedUpgradeText", &UIUpgradeRow::lockedUpgradeText)
        .Field("upgradeIconBig", &UIUpgradeRow::upgradeIconBig)
        .Field("upgradeIconSmall", &UIUpgradeRow::upgradeIconSmall)
        .Field("attributeTextOrderedList", &UIUpgradeRow::attributeTextOrderedList);
    s.Method("UpdateRowInformation", &UIUpgradeRow::UpdateRowInformation)
        .Method("UpgradeButtonPressed", &UIUpgradeRow::UpgradeButtonPressed)
        .Method("FreeUpgradeButtonPressed", &UIUpgradeRow::FreeUpgradeButtonPressed);
}

void UIUpgradeRow::Awake() {
    auto* buy = buyUpgradeButton.Get();
    // Returns before anything is bound, the free button included. boundBuy_ then stays empty,
    // which SetUpgradeInThisRow takes to mean that Awake has not bound the row.
    if (!buy) return engine::Log::Error("{}'s buy upgrade button is null.", Owner().Name());
    buy->onClick.AddListener(this, &UIUpgradeRow::UpgradeButtonPressed);
    // Remembered apart from the field, so OnDestroy still reaches this button if the field is
    // given another one.
    boundBuy_.Reset(buy);
    if (auto* free = freeUpgradeButton.Get()) {
        free->onClick.AddListener(this, &UIUpgradeRow::FreeUpgradeButtonPressed);
        boundFree_.Reset(free);
    }
    BindReset();
}

void UIUpgradeRow::Start() {
    // Rebuilt from the hub; without one the list stays empty.
    rewardedAds.clear();
    if (auto* hub = Quenlo::Monetizations::MonetizationAnchor::GetMonetization())
        for (auto* ad : hub->GetRewardedAds()) rewardedAds.emplace_back(ad);
}

// The currency is heard only while the row is enabled.
void UIUpgradeRow::OnEnable() { BindCurrency(); }
void UIUpgradeRow::OnDisable() { UnbindCurrency(); }

void UIUpgradeRow::OnDestroy() {
    if (auto* buy = boundBuy_.Get()) buy->onClick.RemoveListener(this, &UIUpgradeRow::UpgradeButtonPressed);
    if (auto* free = boundFree_.Get()) free->onClick.RemoveListener(this, &UIUpgradeRow::FreeUpgradeButtonPressed);
    resetBinding_.Reset();
    rewardSuccess_.Reset();
    rewardEnd_.Reset();
    UnbindCurrency();
}

void UIUpgradeRow::BindCurrency() {
    // Drops the earlier binding first, so repeated calls leave one listener and a changed upgrade
    // does not leave the old currency bound.
    UnbindCurrency();
    MarketUpgrade* entry = upgradeInThisRow.Get();
    Upgrades::Upgrade* upgrade = entry ? entry->Upgrade() : nullptr;
    Bank::Resource* currency = upgrade ? upgrade->Currency() : nullptr;
    // A missing entry, upgrade or currency leaves the row unbound.
    if (!currency) return;
    currency->OnUpdateResource.Add(this, &UIUpgradeRow::MoneyChanged);
    boundCurrency_.Reset(currency);
}

void UIUpgradeRow::UnbindCurrency() {
    // Uses the remembered currency, because the row may already hold an upgrade with a different
    // one.
    if (auto* currency = boundCurrency_.Get()) currency->OnUpdateResource.Remove(this, &UIUpgradeRow::MoneyChanged);
    boundCurrency_.Reset(nullptr);
}

// Bound to the row's current upgrade, so a row assigned at run time hears its upgrade's reset too.
void UIUpgradeRow::BindReset() {
    // Dropped even when no new upgrade follows, so an emptied row stops hearing the old one.
    resetBinding_.Reset();
    MarketUpgrade* entry = upgradeInThisRow.Get();
    if (Upgrades::Upgrade* upgrade = entry ? entry->Upgrade() : nullptr)
        resetBinding_ = upgrade->OnResetLevel.Add([this] { ResetLevel(); });
}

void UIUpgradeRow::SetUpgradeInThisRow(MarketUpgrade* upgrade) {
    // Assigning the same upgrade again skips the rebinding but still redraws.
    if (upgrade != upgradeInThisRow.Get()) {
        upgradeInThisRow.Reset(upgrade);
        // Before Awake the button is not bound yet, and Awake will do this binding itself.
        if (boundBuy_) BindReset();
        // A disabled row leaves this to OnEnable.
        if (IsActiveAndEnabled()) BindCurrency();
    }
    UpdateRowInformation();
}

// The flag is kept on the entry and not on the row, so it stays with the upgrade when the row is
// given another. An empty row answers false.
bool UIUpgradeRow::HasShownNewOverlay() const {
    const MarketUpgrade* entry = upgradeInThisRow.Get();
    return entry && entry->HasNewUpgradeOverlay();
}

void UIUpgradeRow::SetHasShownNewOverlay(bool shown) {
    if (MarketUpgrade* entry = upgradeInThisRow.Get()) entry->SetHasNewUpgradeOverlay(shown);
}

void UIUpgradeRow::UpdateRowInformation() {
    MarketUpgrade* entry = upgradeInThisRow.Get();
    Upgrades::Upgrade* upgrade = entry ? entry->Upgrade() : nullptr;
    // With no upgrade the icons go off and the redraw ends here. The two helpers called below use
    // the entry without checking it, so they must stay behind this return.
    if (!upgrade) {
        if (auto* icon = upgradeIconBig.Get()) icon->SetEnabled(false);
        if (auto* icon = upgradeIconSmall.Get()) icon->SetEnabled(false);
        return;
    }
    const int32_t level = upgrade->Level();
    // Level 0 already counts as unlocked; a negative level is locked.
    const bool unlocked = level >= 0;
    if (auto* o = upgradeLockOverlay.Get()) o->SetActive(!unlocked);
    if (auto* t = lockedUpgradeText.Get()) t->text = lockedMessage;
    if (auto* o = upgradeParent.Get()) o->SetActive(unlocked);
    // Must come before the flag is set on the next line, or the overlay would never appear. The
    // first redraw of an unlocked upgrade shows it and the second hides it.
    if (auto* o = upgradeNewOverlay.Get()) o->SetActive(unlocked && !HasShownNewOverlay());
    if (unlocked) SetHasShownNewOverlay(true);
    if (auto* t = upgradeNameText.Get()) t->text = upgrade->CustomName();
    if (auto* t = upgradeLevelText.Get()) t->text = upgradeLevelTextPrefix + std::to_string(level);
    UpdateBuyButtonStatus();
    if (auto* icon = upgradeIconBig.Get()) {
        icon->SetEnabled(true);
        icon->sprite.Reset(entry->UpgradeIconBig());
    }
    if (auto* icon = upgradeIconSmall.Get()) {
        icon->SetEnabled(true);
        icon->sprite.Reset(entry->UpgradeIconSmall());
    }
    UpdateAttributeLines(level);
}

// Pairs labels and attribute lines by position and needs a row that holds an entry. With four
// labels and two lines, labels 2 and 3 are emptied.
void UIUpgradeRow::UpdateAttributeLines(int32_t level) {
    const auto& lines = upgradeInThisRow->AttributeUIs();
    for (size_t i = 0; i < attributeTextOrderedList.size(); ++i) {
        engine::ui::Text* label = attributeTextOrderedList[i].Get();
        if (!label) continue;
        if (i >= lines.size()) {
            label->text.clear();
            continue;
        }
        const MarketUpgrade::AttributeUI& line = lines[i];
        Upgrades::Attribute* attribute = line.attribute.Get();
        // At level 0 the attribute lines stay blank.
        if (level == 0 || !attribute) {
            label->text.clear();
            continue;
        }
        float value = 0.f;
        bool numeric = false;
        // The attribute's real type decides the text: int and float give a name and a value, bool
        // gives its prepared text or nothing, and other types leave the label empty.
        if (auto* a = dynamic_cast<Upgrades::IntAttribute*>(attribute)) {
            value = static_cast<float>(a->GetValue(level));
            numeric = true;
        } else if (auto* f = dynamic_cast<Upgrades::FloatAttribute*>(attribute)) {
            value = f->GetValue(level);
            numeric = true;
        }
        if (numeric) {
            // The limit is strict: 999 is printed plainly, while 1000 goes through KiloFormat if
            // the switch is on.
            const std::string shown =
                value > 999.f && useKiloFormatter ? QenNumberExtensions::KiloFormat(value) : fmt::format("{}", value);
            label->text = attribute->Name() + ": " + shown;
        } else if (auto* b = dynamic_cast<Upgrades::BoolAttribute*>(attribute)) {
            label->text = b->GetValue(level) ? line.formattedText : std::string{};
        } else {
            label->text.clear();
        }
    }
}

// Needs a row with an upgrade; UpdateRowInformation calls it after checking for one.
void UIUpgradeRow::UpdateBuyButtonStatus() {
    MarketUpgrade* entry = upgradeInThisRow.Get();
    Upgrades::Upgrade* upgrade = entry->Upgrade();
    if (auto* cost = upgradeCostText.Get()) {
        // Asked first, so a maxed-out upgrade shows its own text and its next price is not read.
        if (upgrade->IsMaxedOut()) {
            cost->text = maxOutText;
        } else {
            Upgrades::IntAttribute* price = upgrade->CostAttribute();
            // A missing price counts as 0, and 0 or less shows the free text; 250 shows the prefix
            // and the formatted number.
            const int32_t c = price ? price->NextValue() : 0;
            cost->text = c <= 0 ? freeText : upgradeCostTextPrefix + QenNumberExtensions::KiloFormat(c);
        }
    } else {
        engine::Log::Error("{}: an upgrade row needs its cost text", Owner().Name());
    }
    if (auto* buy = buyUpgradeButton.Get()) buy->SetInteractable(entry->CanIncreaseLevel());
    if (auto* free = freeUpgradeButton.Get()) {
        // A row without a tutorial counts as having finished it.
        const bool tutorialDone = !tutorial || tutorial->IsDone();
        const bool can = entry->CanGetFreeLevelIncrease() &&
                         Quenlo::Monetizations::MonetizationAnchor::IsRewardedAvailable() && tutorialDone;
        free->SetInteractable(can);
        // Cleared before the call, so further redraws with the button still available do not call
        // Offer again until the flag is set once more.
        if (can && offerPending_) {
            offerPending_ = false;
            if (auto* ad = entry->RewardVideoAd()) ad->Offer();
        }
    }
}

void UIUpgradeRow::UpgradeButtonPressed() {
    MarketUpgrade* entry = upgradeInThisRow.Get();
    if (!entry) return;
    // A refused increase raises no event and leaves the row as it is. Listeners hear a successful
    // one before the row is redrawn.
    if (entry->IncreaseLevel(false, 1, false)) {
        OnBuyUpgradeButtonPressed.Invoke(entry);
        UpdateRowInformation();
    }
}

// Only the row's own placement grants its free level, once per press: another video (a boost, a suitcase)
// must not, nor a second success of the same show.
void UIUpgradeRow::FreeUpgradeButtonPressed() {
    MarketUpgrade* entry = upgradeInThisRow.Get();
    if (!entry || !Quenlo::Monetizations::MonetizationAnchor::IsRewardedAvailable()) return;
    Quenlo::Monetizations::RewardVideoAd* ad = entry->RewardVideoAd();
    if (!ad) return engine::Log::Error("{}: {} has no rewarded video", Owner().Name(), entry->Name());
    // While an earlier press still waits for its success, another press adds no second pair of
    // handlers.
    if (!rewardSuccess_) {
        // Bound before TryCall, so a success raised during that call is heard too.
        rewardSuccess_ = ad->OnSuccess.Add([this] { FreeUpgradeRewardSuccess(); });
        rewardEnd_ = ad->OnEnd.Add([this] { FreeUpgradeRewardClosed(); });
    }
    ad->Accept();
    // If the call is refused and no ad is showing, both handlers come off; left on, they would let
    // a later success of this placement grant a level without a press. While an ad is showing they
    // stay.
    if (!ad->TryCall() && !Quenlo::Monetizations::MonetizationAnchor::IsShowingAd()) {
        rewardSuccess_.Reset();
        rewardEnd_.Reset();
    }
    // Raised whether or not the video started, so it marks the press and not the reward.
    OnFreeUpgradeButtonPressed.Invoke(entry);
}

void UIUpgradeRow::FreeUpgradeRewardSuccess() {
    // Taken off before the level is raised, so a second success of the same show finds no handler.
    rewardSuccess_.Reset();
    MarketUpgrade* entry = upgradeInThisRow.Get();
    if (!entry) return;
    entry->IncreaseLevel(true, 1, false);
    UpdateRowInformation();
    OnAnyUpgradeFreeLevel.Invoke(entry);
}

// Runs when the show ends, with or without a reward. An end without success grants nothing: the
// handlers are dropped and the row is redrawn.
void UIUpgradeRow::FreeUpgradeRewardClosed() {
    rewardSuccess_.Reset();
    rewardEnd_.Reset();
    UpdateRowInformation();
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UIUpgradeRow, "Quenlo.Tillbrook.UI.UIUpgradeRow", engine::Behaviour)
