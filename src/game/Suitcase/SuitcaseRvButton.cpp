/*
 * Ties an on-canvas indicator button to one suitcase: entering the suitcase shows it with the
 * reward on its label, leaving hides it, and a press calls for the reward video. Start looks up
 * the indicator's parts and adds the listeners; OnDestroy removes them through the references it
 * kept. While the indicator is up, the end of the ad hides it as well, through a listener that
 * Show adds and Hide removes.
 */
#include "src/game/Suitcase/SuitcaseRvButton.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Monetizations/RewardVideoAd.h"
#include "src/Quenlo.Utils/QenNumberExtensions.h"
#include "src/game/UI/SpawnIndicatorInCanvas.h"

namespace Quenlo::Tillbrook::Suitcase {

// Looks the text up on this object only when none is set, then keeps it for later calls.
engine::ui::Text* RvButtonValueText::Text() {
    if (!text) text.Reset(GetComponent<engine::ui::Text>());
    return text.Get();
}

void RvButtonValueText::Describe(engine::Schema<RvButtonValueText>& s) { s.Field("text", &RvButtonValueText::text); }

void SuitcaseRvButton::Start() {
    indicatorSpawn.Reset(GetComponent<UI::SpawnIndicatorInCanvas>());
    auto* spawn = indicatorSpawn.Get();
    if (!spawn) return;
    if (auto* suitcase = ParentComponent()) {
        // Remembered so that OnDestroy takes the listeners off this very suitcase, whatever
        // ParentComponent returns by then.
        subscribedSuitcase.Reset(suitcase);
        suitcase->OnEnter.Add(this, &SuitcaseRvButton::Show);
        suitcase->OnExit.Add(this, &SuitcaseRvButton::Hide);
    }
    auto* indicator = spawn->Indicator();
    if (!indicator) return;
    // The search takes in inactive children, since the label may be hidden at this point.
    if (auto* marker = indicator->Owner().GetComponentInChildren<RvButtonValueText>(true))
        valueText.Reset(marker->Text());
    indicatorButton.Reset(indicator->Owner().GetComponent<engine::ui::Button>());
    if (auto* button = indicatorButton.Get())
        button->onClick.AddListener(this, &SuitcaseRvButton::SuitcaseAdButtonPressed);
}

void SuitcaseRvButton::OnDestroy() {
    if (auto* suitcase = subscribedSuitcase.Get()) {
        suitcase->OnEnter.Remove(this, &SuitcaseRvButton::Show);
        suitcase->OnExit.Remove(this, &SuitcaseRvButton::Hide);
    }
    if (auto* button = indicatorButton.Get())
        button->onClick.RemoveListener(this, &SuitcaseRvButton::SuitcaseAdButtonPressed);
    // Needed when the object goes while the indicator is up: the listener added by Show is still
    // on the ad then.
    if (auto* ad = suitcaseAd.Get()) ad->OnEnd.Remove(this, &SuitcaseRvButton::Hide);
}

void SuitcaseRvButton::Show() {
    if (auto* spawn = indicatorSpawn.Get()) spawn->SetShouldBeVisible(true);
    // Read at each show rather than once in Start, so the label carries the current reward;
    // without a parent it shows 0.
    const int32_t reward = ParentComponent() ? ParentComponent()->Reward() : 0;
    const std::string amount = useKiloFormatter ? QenNumberExtensions::KiloFormat(reward) : std::to_string(reward);
    if (auto* text = valueText.Get()) text->text = valueTextPrefix + amount;
    if (auto* ad = suitcaseAd.Get()) ad->OnEnd.Add(this, &SuitcaseRvButton::Hide);
}

void SuitcaseRvButton::Hide() {
    if (auto* spawn = indicatorSpawn.Get()) spawn->SetShouldBeVisible(false);
    if (auto* ad = suitcaseAd.Get()) ad->OnEnd.Remove(this, &SuitcaseRvButton::Hide);
}

void SuitcaseRvButton::SuitcaseAdButtonPressed() {
    auto* ad = suitcaseAd.Get();
    if (!ad) return;
    // Acceptance comes before the call for the video. The indicator is not hidden here: that is
    // left to the suitcase's exit or the ad's end.
    ad->Accept();
    ad->TryCall();
}

void SuitcaseRvButton::Describe(engine::Schema<SuitcaseRvButton>& s) {
    s.Field("suitcaseAd", &SuitcaseRvButton::suitcaseAd)
        .Field("valueTextPrefix", &SuitcaseRvButton::valueTextPrefix)
        .Field("useKiloFormatter", &SuitcaseRvButton::useKiloFormatter);
    s.Method("Show", &SuitcaseRvButton::Show)
        .Method("Hide", &SuitcaseRvButton::Hide)
        .Method("SuitcaseAdButtonPressed", &SuitcaseRvButton::SuitcaseAdButtonPressed);
}

}  // namespace Quenlo::Tillbrook::Suitcase

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Suitcase::RvButtonValueText, "Quenlo.Tillbrook.Suitcase.RvButtonValueText",
                     engine::Behaviour)
ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Suitcase::SuitcaseRvButton, "Quenlo.Tillbrook.Suitcase.SuitcaseRvButton",
                     engine::Behaviour)
