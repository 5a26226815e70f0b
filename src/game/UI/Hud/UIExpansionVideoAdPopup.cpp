/*
 * Offers a rewarded video when the player runs out of money while paying for an expansion, and
 * completes the purchase if the video succeeds. Enter and exit events keep
 * lastBuyableBehaviorBase, and wallet updates for it go to CheckBuyableRewardVideoTrigger, which
 * decides on the popup. expansionPrompted holds the expansion on offer and is cleared by Hide;
 * expansionToRewardAfterVideo outlives the popup, so the reward still finds its target when the
 * video ends.
 */
#include "src/game/UI/Hud/UIExpansionVideoAdPopup.h"

#include "engine/core/EventBinding.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Resource.h"
#include "src/Quenlo.Monetizations/MonetizationAnchor.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Tutorials/Tutorial.h"
#include "src/game/Interactables/ExpansionBuyable.h"
#include "src/game/Sectors/BuyableSectorBehavior.h"
#include "src/game/Shelves/BuyableShelfBehavior.h"
#include "src/game/Singletons/GlobalParameters.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::UI {

using Popup = UIExpansionVideoAdPopup;
using Interactables::EExpansionTypes;

namespace {
// Switches the image's whole object, so its children go with it; a missing image is skipped.
void SetShown(engine::ui::Image* image, bool shown) {
    if (image) image->Owner().SetActive(shown);
}
}  // namespace

Ads::MonetizationParameters& UIExpansionVideoAdPopup::MonetizationParams() {
    return Singletons::SceneParameters::GetSceneParameters().MonetizationParameters();
}

void UIExpansionVideoAdPopup::Awake() {
    Subscribe(true);
    HideInstant();
}

void UIExpansionVideoAdPopup::OnDestroy() {
    if (subscribed) Subscribe(false);
    // The video handlers are added on a press of the ad button, not in Subscribe, so they need
    // their own removal.
    DeactiveEvents();
}

// Adds or removes the same list by the flag. The cast selects the Hide overload that takes an
// expansion, as OnBeforeAnyExpansion passes one.
void UIExpansionVideoAdPopup::Subscribe(bool add) {
    subscribed = add;
    engine::Bind(add, ExpansionBuyable::OnBeforeAnyExpansion, this,
                 static_cast<void (Popup::*)(ExpansionBuyable*)>(&Popup::Hide));
    engine::Bind(add, Quenlo::Bank::Resource::OnAnyUpdateResource, this, &Popup::CurrencyUpdate);
    engine::Bind(add, ExpansionBuyable::OnAnyStartInteraction, this, &Popup::EnterExpansion);
    engine::Bind(add, ExpansionBuyable::OnAnyEndInteraction, this, &Popup::ExitExpansion);
    // The lambda gives both buttons the same null check, so a popup without one of them still
    // works.
    auto listen = [this, add](engine::ui::Button* button, void (Popup::*handler)()) {
        if (!button) return;
        if (add)
            button->onClick.AddListener(this, handler);
        else
            button->onClick.RemoveListener(this, handler);
    };
    listen(watchAdButton.Get(), &Popup::ShowAdButtonPressed);
    listen(closePopupButton.Get(), &Popup::Close);
}

void UIExpansionVideoAdPopup::EnterExpansion(ExpansionBuyable* expansion) {
    lastBuyableBehaviorBase.Reset(expansion);
    // A spend of 1 is passed because the trigger turns away 0 or less; the percentage test still
    // applies to that 1.
    if (expansion) CheckBuyableRewardVideoTrigger(expansion, 1, expansion->CostRemaining());
}

void UIExpansionVideoAdPopup::ExitExpansion(ExpansionBuyable*) { lastBuyableBehaviorBase.Reset(); }

void UIExpansionVideoAdPopup::CurrencyUpdate(Quenlo::Bank::Resource* resource, int32_t oldValue, int32_t newValue) {
    auto* expansion = lastBuyableBehaviorBase.Get();
    // Only a payment in the expansion's own money empties the wallet it is paid from.
    if (!expansion || resource != expansion->Currency()) return;
    // A payment lowers the wallet, so a drop from 30 to 0 gives 30 spent. Income gives a negative
    // number, which the trigger rejects.
    CheckBuyableRewardVideoTrigger(expansion, oldValue - newValue, expansion->CostRemaining());
}

void UIExpansionVideoAdPopup::CheckBuyableRewardVideoTrigger(ExpansionBuyable* expansion, int32_t moneySpent,
                                                             int32_t costRemaining) {
    // Equal costs mean nothing has been paid yet, and the offer is meant for a purchase already
    // begun.
    if (!expansion || expansion->CostRemaining() == expansion->Cost()) return;
    if (auto* t = tutorial.Get(); t && !t->IsDone()) return;
    auto* wallet = expansion->Currency();
    // The offer needs a real payment, something still owed and an empty wallet; an expansion
    // without a currency skips the wallet test.
    if (moneySpent <= 0 || costRemaining <= 0 || (wallet && wallet->CurrentValue() > 0)) return;
    // The share is taken of the full cost and compared with this one payment, not with the total
    // paid so far. At 25 percent of a cost of 200, a payment of 40 is too small and 50 is enough.
    if (MonetizationParams().ExpansionRvMoneyExpendedPercentage() / 100.f * static_cast<float>(expansion->Cost()) >
        static_cast<float>(moneySpent))
        return;
    // While an expansion is on offer no second one is made; the popup just closes if that
    // expansion has been bought before.
    if (auto* prompted = expansionPrompted.Get()) {
        if (prompted->HasBoughtExpansionBefore()) Hide();
        return;
    }
    if (!Quenlo::Monetizations::MonetizationAnchor::IsRewardedAvailable()) {
        Hide();
        return;
    }
    if (IsShown()) return;
    if (!expansion->BeingInteractedWith()) {
        Hide();
        return;
    }
    expansion->OnEndInteraction.Add(this, &Popup::LeftExpansionInteractionArea);
    // Must be set before Show, which chooses the icon from it.
    expansionPrompted.Reset(expansion);
    OnPopupShown.Invoke();
    if (auto* video = GetRewardVideo(expansion)) video->Offer();
    Show();
    if (auto* animator = buttonAnimator.Get()) animator->SetBool(ShowHash, true);
}

// Chosen by the object's class, not by ExpansionType as the icons are. Whatever is neither a
// sector nor a shelf, null included, gets the market video.
UIExpansionVideoAdPopup::RewardVideoAd* UIExpansionVideoAdPopup::GetRewardVideo(ExpansionBuyable* expansion) const {
    if (dynamic_cast<Sectors::BuyableSectorBehavior*>(expansion)) return expansionSectorReward.Get();
    if (dynamic_cast<Shelves::BuyableShelfBehavior*>(expansion)) return expansionShelfReward.Get();
    return expansionMarketReward.Get();
}

void UIExpansionVideoAdPopup::Show() {
    // Undoes the lock that ShowAdButtonPressed put on the button at the last press.
    if (auto* button = watchAdButton.Get()) button->SetInteractable(true);
    auto* expansion = expansionPrompted.Get();
    // buyIcon guards the whole block: without it the sector and market icons are left alone too.
    if (buyIcon && expansion) {
        const auto kind = expansion->ExpansionType();
        SetShown(buySectorIcon.Get(), kind == EExpansionTypes::Sector);
        SetShown(buyMarketIcon.Get(), kind == EExpansionTypes::Market);
        // Sector and market have icons of their own; other kinds share buyIcon and put the
        // expansion's sprite in it. For a sector, just buySectorIcon is on.
        const bool plain = kind != EExpansionTypes::Sector && kind != EExpansionTypes::Market;
        SetShown(buyIcon.Get(), plain);
        if (plain) buyIcon->sprite.Reset(expansion->ExpansionIcon());
    }
    if (auto* text = buyTextField.Get()) text->text = buyTextPrefix;
    ShowHideChildren::Show();
}

void UIExpansionVideoAdPopup::Hide() {
    if (auto* animator = buttonAnimator.Get()) animator->SetBool(ShowHash, false);
    // Read before the base class hides the children, so OnPopupClosed is raised just when the
    // popup was on screen. By then expansionPrompted is already empty for the listeners.
    const bool wasShown = IsShown();
    expansionPrompted.Reset();
    if (wasShown) OnPopupClosed.Invoke();
    ShowHideChildren::Hide();
}

void UIExpansionVideoAdPopup::Hide(ExpansionBuyable*) { Hide(); }

void UIExpansionVideoAdPopup::ShowAdButtonPressed() {
    // Locked at once, so a second press cannot ask for another video.
    if (auto* button = watchAdButton.Get()) button->SetInteractable(false);
    // Kept in a local because Hide clears expansionPrompted; it can be null, and listeners of the
    // event then receive null.
    auto* expansion = expansionPrompted.Get();
    ExpansionRewardButtonPressed(expansion);
    OnExpansionRewardButtonPressed.Invoke(expansion);
    Hide();
}

void UIExpansionVideoAdPopup::ExpansionRewardButtonPressed(ExpansionBuyable* expansion) {
    if (!expansion) return;
    expansionToRewardAfterVideo.Reset(expansion);
    auto* video = GetRewardVideo(expansion);
    if (!video) return;
    // The handlers go on before TryCall, so a result that arrives during the call is not missed.
    video->OnSuccess.Add(this, &Popup::NoCashExpansionRewardSuccess);
    video->OnFail.Add(this, &Popup::NoCashExpansionRewardFailed);
    video->Accept();
    video->TryCall();
}

void UIExpansionVideoAdPopup::NoCashExpansionRewardSuccess() {
    // The handlers come off before the reward, so a later video from the same placement does not
    // buy this expansion again.
    DeactiveEvents();
    NoCashExpansionGiveReward();
}

void UIExpansionVideoAdPopup::DeactiveEvents() {
    // Clears all three placements, so the caller need not know which one was played.
    for (auto* video : {expansionShelfReward.Get(), expansionSectorReward.Get(), expansionMarketReward.Get()}) {
        if (!video) continue;
        video->OnSuccess.Remove(this, &Popup::NoCashExpansionRewardSuccess);
        video->OnFail.Remove(this, &Popup::NoCashExpansionRewardFailed);
    }
}

void UIExpansionVideoAdPopup::NoCashExpansionGiveReward() {
    // With no expansion stored or left, nothing is bought.
    if (auto* expansion = expansionToRewardAfterVideo.Get()) expansion->ForceBuyWithAd();
}

void UIExpansionVideoAdPopup::LeftExpansionInteractionArea() {
    if (auto* prompted = expansionPrompted.Get())
        prompted->OnEndInteraction.Remove(this, &Popup::LeftExpansionInteractionArea);
    Hide();
}

void UIExpansionVideoAdPopup::Describe(engine::Schema<UIExpansionVideoAdPopup>& s) {
    s.Field("watchAdButton", &Popup::watchAdButton)
        .Field("closePopupButton", &Popup::closePopupButton)
        .Field("buttonAnimator", &Popup::buttonAnimator)
        .Field("expansionShelfReward", &Popup::expansionShelfReward)
        .Field("expansionSectorReward", &Popup::expansionSectorReward)
        .Field("expansionMarketReward", &Popup::expansionMarketReward)
        .Field("tutorial", &Popup::tutorial)
        .Field("buyIcon", &Popup::buyIcon)
        .Field("buySectorIcon", &Popup::buySectorIcon)
        .Field("buyMarketIcon", &Popup::buyMarketIcon)
        .Field("buyTextField", &Popup::buyTextField)
        .Field("buyTextPrefix", &Popup::buyTextPrefix);
    // The cast names the Hide without parameters, since the name is overloaded.
    s.Method("ShowAdButtonPressed", &Popup::ShowAdButtonPressed)
        .Method("Hide", static_cast<void (Popup::*)()>(&Popup::Hide));
}

}  // namespace Quenlo::Tillbrook::UI

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::UI::UIExpansionVideoAdPopup, "Quenlo.Tillbrook.UI.UIExpansionVideoAdPopup",
                     Quenlo::Tillbrook::ShowHideChildren)
