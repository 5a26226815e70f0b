#include "src/game/NewMarkets/NewMarketPopup.h"

#include "engine/core/Types.h"
#include "src/Quenlo.Bank/Currency.h"
#include "src/Quenlo.Utils/GameEventExtensionMethods.h"
#include "src/game/NewMarkets/MarketStageManager.h"

namespace Quenlo::Tillbrook::NewMarkets {

using Quenlo::Utils::GameEventExtensionMethods::SafeRaise;

void NewMarketPopup::Awake() {
    if (auto* market = upgrade.Get()) market->OnIncreaseLevel.Add(this, &NewMarketPopup::Hide);
    if (auto* button = closeButton.Get()) button->onClick.AddListener(this, &NewMarketPopup::CloseClicked);
    auto* image = roadmapImage.Get();
    auto* pictures = spriteAttribute.Get();
    if (image && pictures) image->sprite = pictures->Value();
}

void NewMarketPopup::OnDestroy() {
    if (auto* market = upgrade.Get()) market->OnIncreaseLevel.Remove(this, &NewMarketPopup::Hide);
    if (auto* button = closeButton.Get()) button->onClick.RemoveListener(this, &NewMarketPopup::CloseClicked);
}

void NewMarketPopup::Hide(int32_t, int32_t) { Hide(); }

void NewMarketPopup::AfterShow() {
    ShowHideChildren::AfterShow();
    SafeRaise(marketPopupShown, this);
    OnNewMarketPopupShown.Invoke();
}

void NewMarketPopup::AfterHide() {
    ShowHideChildren::AfterHide();
    SafeRaise(marketPopupHidden, this);
    OnNewMarketPopupHidden.Invoke();
}

void NewMarketPopup::Describe(engine::Schema<NewMarketPopup>& s) {
    s.Field("roadmapImage", &NewMarketPopup::roadmapImage)
        .Field("closeButton", &NewMarketPopup::closeButton)
        .Field("spriteAttribute", &NewMarketPopup::spriteAttribute)
        .Field("upgrade", &NewMarketPopup::upgrade)
        .Field("marketPopupShown", &NewMarketPopup::marketPopupShown)
        .Field("marketPopupHidden", &NewMarketPopup::marketPopupHidden);
}

void NewMarketPopupVisual::Awake() {
    if (!ParentComponent()) SetEnabled(false);
}

void NewMarketPopupVisual::UpdateVisuals() {
    auto* market = marketUpgrade.Get();
    const int32_t level = market ? market->Level() : 0;
    for (size_t i = 0; i < arrowsInOrder.size(); ++i)
        if (auto* arrow = arrowsInOrder[i].Get()) arrow->SetActive(static_cast<int32_t>(i) == level + 1);
    for (size_t i = 0; i < marketIconsInOrder.size(); ++i)
        if (auto* icon = marketIconsInOrder[i].Get())
            icon->color = static_cast<int32_t>(i) > level ? marketLockedColor : marketUnlockedColor;
}

void NewMarketPopupVisual::Describe(engine::Schema<NewMarketPopupVisual>& s) {
    s.Field("marketUnlockedColor", &NewMarketPopupVisual::marketUnlockedColor)
        .Field("marketLockedColor", &NewMarketPopupVisual::marketLockedColor)
        .Field("arrowsInOrder", &NewMarketPopupVisual::arrowsInOrder)
        .Field("marketIconsInOrder", &NewMarketPopupVisual::marketIconsInOrder)
        .Field("marketUpgrade", &NewMarketPopupVisual::marketUpgrade);
}

void OpenNewMarketPopupButton::Awake() {
    if (MarketStageManager::IsNextStageUnlocked())
        Show();
    else
        HideInstant();
    subscribed_ = upgrade;
    if (auto* market = subscribed_.Get())
        market->OnIncreaseLevel.Add(this, &OpenNewMarketPopupButton::CheckButtonEnabled);
}

void OpenNewMarketPopupButton::OnDestroy() {
    if (auto* market = subscribed_.Get())
        market->OnIncreaseLevel.Remove(this, &OpenNewMarketPopupButton::CheckButtonEnabled);
}

void OpenNewMarketPopupButton::CheckButtonEnabled(int32_t, int32_t) {
    if (MarketStageManager::IsNextStageUnlocked())
        Show();
    else
        Hide();
}

void OpenNewMarketPopupButton::Describe(engine::Schema<OpenNewMarketPopupButton>& s) {
    s.Field("upgrade", &OpenNewMarketPopupButton::upgrade);
}

void BuyNewMarketButton::Awake() {
    if (auto* button = buyNewMarketButton.Get()) button->onClick.AddListener(this, &BuyNewMarketButton::Clicked);
    Quenlo::Bank::Currencies::OnAnyCurrencyUpdate.Add(this, &BuyNewMarketButton::Refresh);
}

void BuyNewMarketButton::OnDestroy() {
    if (auto* button = buyNewMarketButton.Get()) button->onClick.RemoveListener(this, &BuyNewMarketButton::Clicked);
    Quenlo::Bank::Currencies::OnAnyCurrencyUpdate.Remove(this, &BuyNewMarketButton::Refresh);
}

void BuyNewMarketButton::Describe(engine::Schema<BuyNewMarketButton>& s) {
    s.Field("buyNewMarketButton", &BuyNewMarketButton::buyNewMarketButton)
        .Field("nullNextStageText", &BuyNewMarketButton::nullNextStageText)
        .Field("costTextPrefix", &BuyNewMarketButton::costTextPrefix)
        .Field("costText", &BuyNewMarketButton::costText)
        .Field("useKiloFormatter", &BuyNewMarketButton::useKiloFormatter)
        .Field("upgrade", &BuyNewMarketButton::upgrade);
}

}  // namespace Quenlo::Tillbrook::NewMarkets

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NewMarkets::NewMarketPopup, "Quenlo.Tillbrook.NewMarkets.NewMarketPopup",
                     Quenlo::Tillbrook::ShowHideChildren)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NewMarkets::NewMarketPopupVisual,
                     "Quenlo.Tillbrook.NewMarkets.NewMarketPopupVisual", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NewMarkets::OpenNewMarketPopupButton,
                     "Quenlo.Tillbrook.NewMarkets.OpenNewMarketPopupButton", Quenlo::Tillbrook::ShowHideChildren)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NewMarkets::BuyNewMarketButton,
                     "Quenlo.Tillbrook.NewMarkets.BuyNewMarketButton", engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NewMarkets::NewMarketNpc, "Quenlo.Tillbrook.NewMarkets.NewMarketNpc",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::NewMarkets::NewMarketNpcSpawner,
                     "Quenlo.Tillbrook.NewMarkets.NewMarketNpcSpawner", engine::Behaviour)
